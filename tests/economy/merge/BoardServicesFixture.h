/*
 * Runs the real board services against a scripted random, network and hub, so that a test can
 * follow one action to all its effects. The fixture binds everything in one container, initialises
 * it, loads BoardCatalogue, the balances and an empty board, and then clears what the setup
 * recorded. Random and network write into one journal, which keeps draws and records in the order
 * they happened. A test scripts draws, places items, calls a service and compares the board, the
 * journal or the analytics events.
 */
#pragma once

#include "board/dropmachine/DropMachineModel.h"
#include "board/dropmachine/IDropMachineNetworkService.h"
#include "board/merge/IMergeNetworkService.h"
#include "board/merge/ItemState.h"
#include "board/merge/MergeBoosters.h"
#include "board/merge/MergeModel.h"
#include "board/scenario/IMergeRandom.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/dropmachine/DropMachineService.h"
#include "economy/fieldkeeper/FieldKeeperService.h"
#include "economy/games/IGameBonusLevelService.h"
#include "economy/merge/MergeMonoInstaller.h"
#include "economy/merge/MergeService.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "framework/customtime/API/ITimedExecutionModel.h"
#include "platform/core/DateTime.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Task.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <deque>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge::Testing {

using Cells = std::vector<std::int32_t>;

// Two chains with extra drops and bubble drops, blockers' prices, and one entry of every other kind: the
// five boosters, a consumable, a bonus level and a lootbox.
inline constexpr const char* BoardCatalogue = R"({
  "items": [
    {"id": "flower_1", "type": "item", "unlockPrice": {"type": "hard", "value": 1}, "sellPrice": {"type": "dust", "value": 30}},
    {"id": "flower_2", "type": "item", "unlockPrice": {"type": "hard", "value": 2}},
    {"id": "flower_3", "type": "item"}, {"id": "flower_4", "type": "item"},
    {"id": "stone_1", "type": "item", "unlockPrice": {"type": "hard", "value": 1}}, {"id": "stone_2", "type": "item"},
    {"id": "stone_3", "type": "item"}, {"id": "bramble", "type": "item", "sellPrice": {"type": "dust", "value": 0}},
    {"id": "tonic", "type": "consumable", "consumeValue": {"type": "energy", "value": 5}},
    {"id": "potions", "type": "gameBonusLevel"}, {"id": "chest", "type": "lootbox"},
    {"id": "multiplier", "type": "booster"}, {"id": "separator", "type": "booster"},
    {"id": "purifier0", "type": "booster"}, {"id": "purifier1", "type": "booster"}, {"id": "purifier2", "type": "booster"}
  ],
  "itemGroups": [
    {"id": "flower", "mergeRules": [
      {"recipe": "flower_1", "result": {"id": "flower_2"},
       "extraDropVariants": [{"weight": 2, "dropState": {"id": "stone_1"}}, {"weight": 2, "dropState": {"id": "flower_1"}}]},
      {"recipe": "flower_2", "result": {"id": "flower_3"},
       "extraDropVariants": [{"weight": 0, "dropState": {"id": "stone_1"}}, {"weight": 3, "dropState": {"id": "flower_1"}}]},
      {"recipe": "flower_3", "result": {"id": "flower_4"}}
    ]},
    {"id": "stone", "mergeRules": [
      {"recipe": "stone_1", "result": {"id": "stone_2"}}, {"recipe": "stone_2", "result": {"id": "stone_3"}}
    ],
     "bubbleDropVariants": {"stone_2": [{"weight": 1, "dropState": {"id": "stone_1"}}, {"weight": 1, "dropState": {"id": "stone_3"}}]}}
  ],
  "defaultBubbleTimeToActivate": 30,
  "defaultBubbleDropVariants": [{"weight": 1, "dropState": {"id": "flower_1"}}],
  "blockerUnlockPrice": [{"type": "hard", "value": 1}, {"type": "hard", "value": 2}]
})";

// What the board did, in order: each draw from the seeded random ("draw 0 36 -> 5") and each record
// ("merge 0 1 extra=[5] activated=[]").
using Journal = std::vector<std::string>;

// Commas stand between the cells only: {5, 7} gives "[5,7]" and an empty list "[]".
inline std::string CellsText(const Cells& cells) {
    std::string text = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        text += (i ? "," : "") + std::to_string(cells[i]);
    }
    return text + "]";
}
// Tells a missing list from an empty one: "none" against "[]".
inline std::string CellsText(const std::optional<Cells>& cells) { return cells ? CellsText(*cells) : "none"; }

// The seeded random: answers the scripted draws in turn, then the lowest value of each range.
class ScriptedRandom final : public Scenario::IMergeRandom {
public:
    // Holds a reference, so the journal must outlive this object.
    explicit ScriptedRandom(Journal& journal) : _journal(journal) {}

    // A scripted value is returned as it is, without a check against the range, so the test has to
    // script one that fits. With 5 as the whole script, a draw from 0 to 36 gives 5 and the next
    // one from 0 gives 0.
    std::int32_t GetRandomRange(std::int32_t min, std::int32_t max) override {
        std::int32_t value = min;
        if (!script.empty()) {
            value = script.front();
            script.pop_front();
        }
        // Written after the value is chosen, so scripted and default draws look alike in the
        // journal.
        _journal.push_back(fmt::format("draw {} {} -> {}", min, max, value));
        return value;
    }

    std::deque<std::int32_t> script;

private:
    Journal& _journal;
};

// The board's network service: writes every record into the journal; the reset answers `resetState`.
class RecordingMergeNetwork final : public IMergeNetworkService, public DropMachine::IDropMachineNetworkService {
public:
    // One object serves both network interfaces and the random shares its journal, so a test can
    // check the order of records and draws together.
    explicit RecordingMergeNetwork(Journal& journal) : _journal(journal) {}

    // The answer is already complete when it is returned and the token is ignored. A test that
    // wants items on the reset board fills resetState before the reset is asked for.
    Platform::Tasks::Task<ResetMergeStateResponse> ResetStateAsync(Platform::Tasks::CancellationToken) override {
        _journal.push_back("reset");
        return Platform::Tasks::FromResult(ResetMergeStateResponse{resetState});
    }
    // The extra drop can be missing, written as "none", while the activated cells are a plain list
    // and are at least "[]".
    void Merge(std::int32_t from, std::int32_t to, const std::optional<CellList>& extraDrop,
               const CellList& activated) override {
        _journal.push_back(fmt::format("merge {} {} extra={} activated={}", from, to, CellsText(extraDrop),
                                       CellsText(activated)));
    }
    void Apply(std::int32_t from, std::int32_t to, const std::optional<CellList>& affected) override {
        _journal.push_back(fmt::format("apply {} {} affected={}", from, to, CellsText(affected)));
    }
    void Move(std::int32_t from, std::int32_t to) override { _journal.push_back(fmt::format("move {} {}", from, to)); }
    // The id comes from the item that is passed in, not from the board, so the record does not
    // depend on what the cell holds by then.
    void Sell(std::int32_t from, const IItemState& item) override {
        _journal.push_back(fmt::format("sell {} {}", from, item.Id()));
    }
    void Unlock(std::int32_t from) override { _journal.push_back(fmt::format("unlock {}", from)); }
    void Use(std::int32_t from, const IItemState& item) override {
        _journal.push_back(fmt::format("use {} {}", from, item.Id()));
    }
    void Activate(std::int32_t from, const std::optional<CellList>& extraDrop) override {
        _journal.push_back(fmt::format("activate {} extra={}", from, CellsText(extraDrop)));
    }
    void Drop(std::int32_t cellIndex) override { _journal.push_back(fmt::format("drop {}", cellIndex)); }

    FieldStateMap resetState;

private:
    Journal& _journal;
};

// The navigation as the board uses it: counts the game launches.
class CountingNavigation final : public Orchestration::IOrchestrationService {
public:
    void PlayMergeField() override {}
    void PlayBuilder() override {}
    void ShowGames() override {}
    // The one launch that is counted; the other calls do nothing and leave no trace.
    void LoadGame() override { ++gameLoads; }
    void RestartGame() override {}
    void LoadMeta() override {}
    void ShowSettings() override {}

    int gameLoads = 0;
};

// The hub's bonus-level launch, answered by the test.
class ScriptedBonusLevels final : public Games::IGameBonusLevelService {
public:
    // Notes the launch as game, cell and item, and returns a task that stays pending until the
    // test completes answer. This lets a test look at the board while the launch is still open.
    Platform::Tasks::Task<bool> TryLaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex,
                                                             std::string itemId) override {
        launches.push_back(fmt::format("{} {} {}", gameId, cellIndex, itemId));
        // Each launch replaces the source, so a test must answer one launch before the next, or
        // the earlier task can no longer be completed from here.
        answer.emplace();
        return answer->Task();
    }

    std::vector<std::string> launches;
    // Empty until the first launch, so a test must not reach into it before then.
    std::optional<Platform::Tasks::TaskCompletionSource<bool>> answer;
};

// The board's services as the board's installer binds them (model, actions, boosters, drop machine and
// field keeper), with the balance, on a 6-wide board of 36 cells holding BoardCatalogue. The seeded
// random, the network service and the hub are the scripted ones above.
class BoardServicesTest : public Platform::Testing::EngineTest {
protected:
    // A fixed moment in UTC, so that times and timers do not depend on the day or the zone in
    // which the tests run.
    static inline const Platform::Core::DateTime Start =
        Platform::Core::DateTime(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);

    // A derived fixture passes false to leave the field keeper out; keeper then stays null.
    explicit BoardServicesTest(bool withKeeper = true) {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container.BindInterfacesTo<Common::LocalStorage>().AsSingle();
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container.Bind<CustomTime::API::ITimedExecutionModel>().FromInstance(ticks);
        container.Bind<Orchestration::IOrchestrationService>().FromInstance(navigation);
        container.Bind<Scenario::IMergeRandom>().FromInstance(random);
        // The same object is bound under both interfaces, here and on the next line.
        container.Bind<IMergeNetworkService>().FromInstance(network);
        container.Bind<DropMachine::IDropMachineNetworkService>().FromInstance(network);
        container.Bind<Games::IGameBonusLevelService>().FromInstance(hub);
        container.BindInterfacesAndSelfTo<Balance::BalanceModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Balance::BalanceService>().AsSingle();
        container.BindInterfacesAndSelfTo<MergeModel>().AsSingle();
        // Calls the installer's own function instead of repeating its bindings, so a change to
        // them reaches these tests too.
        MergeMonoInstaller::BindBoard(container);
        // The choice has to be made here, before the roots are resolved and the container is
        // initialised.
        if (withKeeper) {
            container.BindInterfacesAndSelfTo<FieldKeeper::FieldKeeperService>().AsSingle();
        }
        container.ResolveRoots();
        container.Initialize();
        model = container.Resolve<MergeModel>();
        board = container.Resolve<MergeService>();
        balance = container.Resolve<Balance::BalanceModel>();
        machine = container.Resolve<DropMachine::DropMachineService>();
        machineModel = container.Resolve<DropMachine::DropMachineModel>();
        if (withKeeper) {
            keeper = container.Resolve<FieldKeeper::FieldKeeperService>();
        }
        // The catalogue goes in before the board state, so the item ids are known to the model
        // when the board is set.
        model->UpdateConfig(ReadMergeConfig(BoardCatalogue));
        std::map<Balance::CurrencyType, Balance::CurrencyConfig> currencies;
        // Gives each listed currency a default of 100, well above the catalogue's unlock prices of
        // 1 and 2, so a test can pay without setting a balance first.
        for (const auto type : Balance::CurrencyTypes) {
            currencies[type].SetDefaultValue(100);
        }
        balance->SetBalanceConfig(currencies);
        // An empty board of 36 cells, 6 wide, with the indexes 0 to 35.
        board->UpdateState(std::make_shared<FieldStateMap>(), 36, 6);
        // Must stay last: anything the setup drew, recorded or reported would otherwise show up in
        // the lists that tests compare.
        journal.clear();
        analytics->events.clear();
    }
    // Disposes in the body, while the members are still alive, so the services can use the fakes
    // and the journal as they shut down.
    ~BoardServicesTest() override { container.Dispose(); }

    // Writes straight to the model instead of going through the board service, and replaces what
    // the cell held. Place(3, "bramble", ItemModifier::Blocker, 1) is read back by At(3) as
    // "bramble (blocker 1)".
    void Place(std::int32_t cell, const char* id, ItemModifier modifier = ItemModifier::None, std::int32_t level = 0) {
        auto item = std::make_shared<ItemState>();
        item->SetId(id);
        item->SetModifier(modifier);
        item->SetModifierLevel(level);
        model->SetFieldCell(cell, item, false);
    }
    // "flower_2", "flower_2 (locked)", "bramble (blocker 1)", or "" for an empty cell.
    std::string At(std::int32_t cell) const {
        // The index is not checked: it must be from 0 to 35 on this board, and a negative one
        // would turn into a huge position.
        const auto item = (*model->Field())[static_cast<std::size_t>(cell)];
        if (!item) {
            return "";
        }
        if (item->Modifier() == ItemModifier::None) {
            return item->Id();
        }
        std::string text = item->Id() + " (" + std::string(Platform::Json::EnumToString(item->Modifier()));
        // The level is written for blockers alone, so two locked items that differ in their level
        // read the same.
        if (item->Modifier() == ItemModifier::Blocker) {
            text += " " + std::to_string(item->ModifierLevel());
        }
        return text + ")";
    }
    // Every item on the board by id with its modifier, counted.
    std::map<std::string, int> Census() const {
        std::map<std::string, int> census;
        for (std::int32_t cell = 0; cell < model->FieldSize(); ++cell) {
            // Empty cells are skipped. The key is the whole text of At, so "flower_1" and
            // "flower_1 (locked)" are counted apart.
            if (const auto text = At(cell); !text.empty()) {
                ++census[text];
            }
        }
        return census;
    }
    std::vector<std::string> EventNames() const { return analytics->Names(); }
    const Analytics::AnalyticsProperties& LastEvent(const std::string& name) const {
        // Searches from the end, so the latest of several events with the same name is returned.
        for (auto event = analytics->events.rbegin(); event != analytics->events.rend(); ++event) {
            if (event->first == name) {
                return event->second;
            }
        }
        // Static, so the reference returned after a failed search stays valid.
        static const Analytics::AnalyticsProperties none;
        // Marks the test as failed without stopping it. A fatal assertion would need a function
        // that returns nothing.
        ADD_FAILURE() << "no event " << name;
        return none;
    }
    std::vector<std::string> Records() const {
        std::vector<std::string> records;
        for (const auto& line : journal) {
            // Tests for "draw" at the very start of the line, which leaves out the random's
            // entries and keeps a record such as "drop 7".
            if (line.rfind("draw", 0) != 0) {
                records.push_back(line);
            }
        }
        return records;
    }

    // Declared before the container, as are the log and the fakes, so it exists before any service
    // is made and is destroyed after the container.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    // Must stay above random and network: both take a reference to it when they are made, and
    // members are destroyed in reverse order.
    Journal journal;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
    std::shared_ptr<CustomTime::API::ITimedExecutionModel> ticks =
        std::make_shared<CustomTime::API::ITimedExecutionModel>();
    std::shared_ptr<CountingNavigation> navigation = std::make_shared<CountingNavigation>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>(journal);
    std::shared_ptr<RecordingMergeNetwork> network = std::make_shared<RecordingMergeNetwork>(journal);
    std::shared_ptr<ScriptedBonusLevels> hub = std::make_shared<ScriptedBonusLevels>();
    Platform::Di::DiContainer container;
    // The pointers from here on are filled in the constructor, once the container is initialised.
    std::shared_ptr<MergeModel> model;
    std::shared_ptr<MergeService> board;
    std::shared_ptr<Balance::BalanceModel> balance;
    std::shared_ptr<DropMachine::DropMachineService> machine;
    std::shared_ptr<DropMachine::DropMachineModel> machineModel;
    // Null when the fixture was made without the keeper, so tests of such a fixture must not use
    // it.
    std::shared_ptr<FieldKeeper::FieldKeeperService> keeper;
};

} // namespace Quillmoor::Fablegrove::Merge::Testing
