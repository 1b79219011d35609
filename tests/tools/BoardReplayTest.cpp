// The game's operation log against the local game server's replay: random board operations of every kind
// the board records today, played on the board the server holds and drawn from the seeded board random,
// go to the server batch by batch, and every batch must replay there to the board the client holds.
#include "board/merge/ItemDropVariant.h"
#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeConfig.h"
#include "board/merge/MergeFieldTools.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/BalanceState.h"
#include "economy/scenario/ScenarioService.h"
#include "framework/balance/CurrencyValue.h"
#include "framework/common/extensions/WeightedExtensions.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/scenario/ScenarioServiceFixture.h"
#include "tests/tools/LocalServerProcess.h"
#include "tests/tools/ServerRecords.h"

#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario::Testing {
namespace {

using Balance::CurrencyType;
using ::Fablegrove::LocalServer::Testing::LocalServerProcess;
using Merge::IItemState;
using Merge::ItemExtensions;
using Merge::ItemModifier;
using Merge::ItemState;
using Network::HttpMethod;
using Platform::Core::DateTime;

// The log-in reply with the board configuration it carries.
struct BoardLogInResponse : ServerRecords::LogInResponse {
    std::shared_ptr<Merge::MergeConfig> MergeConfig;
    FG_JSON_FIELDS_WITH_BASE(BoardLogInResponse, ServerRecords::LogInResponse,
                             FG_FIELD_NAMED(MergeConfig, "mergeConfig"))
};

// The test book of tests/tools/assets/server/books.json, as the client will receive it with the active book.
struct TestBook {
    Merge::FieldStateMap cells;
    Merge::ItemDropVariantList dropVariants;
    // Quest id, goal item id, what is still wanted.
    std::vector<std::tuple<int, std::string, int>> goals;

    static TestBook Read() {
        const auto document = Platform::Json::Parse(
            ::Fablegrove::LocalServer::Testing::ReadTextFile(LocalServerProcess::TestAssets() / "server/books.json"));
        const auto& book = document["books"][0];
        TestBook read;
        read.cells = Platform::Json::Deserialize<Merge::FieldStateMap>(Platform::Json::Dump(book["mergeState"]));
        read.dropVariants =
            Platform::Json::Deserialize<Merge::ItemDropVariantList>(Platform::Json::Dump(book["dropVariants"]));
        for (const auto& quest : book["quests"]) {
            for (const auto& goal : quest["goals"]) {
                read.goals.emplace_back(quest["id"].get<int>(), goal["id"].get<std::string>(),
                                        goal["count"].get<int>() - goal["progress"].get<int>());
            }
        }
        return read;
    }
};

// Holds a plain item of the id.
auto IsPlain(const char* id) {
    return [id](const IItemState& item) { return item.Id() == id && item.Modifier() == ItemModifier::None; };
}

// The board actions as the game's board plays them (changing the board model, drawing from the seeded
// board random, then recording through the operation log), until the board's own service takes their
// place here.
class BoardActions {
public:
    BoardActions(Platform::Di::DiContainer& container, std::shared_ptr<CustomTime::API::IGameClock> clock,
                 TestBook book)
        : _clock(std::move(clock)), _model(container.Resolve<Merge::MergeModel>()),
          _balance(container.Resolve<Balance::BalanceService>()), _bag(container.Resolve<Inventory::InventoryModel>()),
          _scenario(container.Resolve<ScenarioService>()), _boardLog(container.Resolve<IMergeScenarioService>()),
          _bagLog(container.Resolve<Inventory::IInventoryScenarioService>()),
          _machineLog(container.Resolve<DropMachine::IDropMachineNetworkService>()), _book(std::move(book)) {}

    enum class Kind { Merge, Move, Sell, Unlock, Open, Machine, Bag, Debug, Consume, BonusLevel, Deliver, Count };

    // Plays the kind on a cell picked by `pick` when the board offers one; false when it does not.
    bool Play(Kind kind, std::mt19937& pick, std::optional<Platform::Tasks::Task<bool>>& launch) {
        switch (kind) {
        case Kind::Merge:
            return Merge(pick);
        case Kind::Move:
            return Move(pick);
        case Kind::Sell:
            return WithCell(
                pick, [](const IItemState&) { return true; }, [this](int cell) { Sell(cell); });
        case Kind::Unlock:
            return WithCell(
                pick, [](const IItemState& item) { return ItemExtensions::IsLocked(&item); },
                [this](int cell) { Unlock(cell); });
        case Kind::Open:
            return WithCell(
                pick, [](const IItemState& item) { return item.Modifier() == ItemModifier::Bubble; },
                [this](int cell) { Open(cell); });
        case Kind::Machine:
            return Machine();
        case Kind::Bag:
            return FromBag();
        case Kind::Debug:
            return Spawn("potions", [this](int cell) { _boardLog->Drop(cell); });
        case Kind::Consume:
            return WithCell(pick, IsPlain("tonic"), [this](int cell) { Consume(cell); });
        case Kind::BonusLevel:
            return WithCell(pick, IsPlain("potions"), [&](int cell) {
                _model->SetFieldCell(cell, nullptr, true);
                launch = _scenario->LaunchGameBonusLevelAsync("potions", cell, "potions", {});
            });
        case Kind::Deliver:
            return Deliver(pick);
        case Kind::Count:
            break;
        }
        return false;
    }

private:
    std::int32_t Draw(std::int32_t min, std::int32_t max) { return _scenario->GetRandomRange(min, max); }
    Merge::MergeModel::RandomRange Seeded() {
        return [this](std::int32_t min, std::int32_t max) { return Draw(min, max); };
    }
    std::shared_ptr<ItemState> CopyOf(const std::shared_ptr<IItemState>& item) {
        return std::make_shared<ItemState>(*item, _clock->Now());
    }
    std::shared_ptr<IItemState> At(int cell) const { return (*_model->Field())[static_cast<std::size_t>(cell)]; }

    template <class Holds, class Act>
    bool WithCell(std::mt19937& pick, Holds holds, Act act) {
        std::vector<int> cells;
        for (int cell = 0; cell < _model->FieldSize(); ++cell) {
            if (const auto item = At(cell); item && holds(*item)) {
                cells.push_back(cell);
            }
        }
        if (cells.empty()) {
            return false;
        }
        act(cells[pick() % cells.size()]);
        return true;
    }

    bool Merge(std::mt19937& pick) {
        std::vector<std::pair<int, int>> pairs;
        for (int from = 0; from < _model->FieldSize(); ++from) {
            for (int to = 0; to < _model->FieldSize(); ++to) {
                if (from != to && _model->CanBeMerged(from, to)) {
                    pairs.emplace_back(from, to);
                }
            }
        }
        if (pairs.empty()) {
            return false;
        }
        const auto [from, to] = pairs[pick() % pairs.size()];
        std::shared_ptr<Merge::MergeRule> rule;
        _model->TryGetMergeRule(At(from)->Id(), rule);
        _model->SetFieldCell(from, nullptr, true);
        _model->SetFieldCell(to, CopyOf(rule->Result()), true);
        IMergeScenarioService::CellList activated;
        for (const auto cell : Merge::MergeFieldTools::GetAroundCells(to, _model->FieldWidth(), _model->FieldSize())) {
            const auto item = At(cell);
            if (!item || item->Modifier() != ItemModifier::Blocker) {
                continue;
            }
            auto lowered = CopyOf(item);
            lowered->SetModifierLevel(lowered->ModifierLevel() - 1);
            if (lowered->ModifierLevel() < 0) {
                lowered->SetModifier(ItemModifier::None);
                lowered->SetModifierLevel(0);
            }
            _model->SetFieldCell(cell, lowered, true);
            activated.push_back(cell);
        }
        std::optional<IMergeScenarioService::CellList> extraDrop;
        if (const auto cell = _model->GetRandomFreeCell(Seeded()); cell >= 0) {
            const auto picked = Common::WeightedExtensions::GetWeightedRandom(rule->ExtraDropVariants(), Seeded());
            if (picked && picked->DropState()) {
                _model->SetFieldCell(cell, CopyOf(picked->DropState()), true);
                extraDrop = IMergeScenarioService::CellList{cell};
            }
        }
        _boardLog->Merge(from, to, extraDrop, activated);
        return true;
    }

    bool Move(std::mt19937& pick) {
        std::vector<std::pair<int, int>> moves;
        for (int from = 0; from < _model->FieldSize(); ++from) {
            for (int to = 0; to < _model->FieldSize(); ++to) {
                if (from != to && ItemExtensions::IsMovable(At(from).get()) &&
                    ItemExtensions::IsDisplaceable(At(to).get()) && !_model->CanBeMerged(from, to)) {
                    moves.emplace_back(from, to);
                }
            }
        }
        if (moves.empty()) {
            return false;
        }
        const auto [from, to] = moves[pick() % moves.size()];
        auto dragged = _model->FieldState()->at(from);
        const auto& cells = *_model->FieldState();
        auto displaced = cells.contains(to) ? cells.at(to) : nullptr;
        _model->SetFieldCell(to, dragged, false);
        _model->SetFieldCell(from, displaced, false);
        _boardLog->Move(from, to);
        return true;
    }

    void Sell(int cell) { TakeFor(cell, At(cell)->GetConfig()->SellPrice(), &IMergeScenarioService::Sell); }

    // The item on `cell` leaves the board for `grant` (when it is worth anything), recorded by `record`.
    void TakeFor(int cell, const Balance::ICurrencyValue* grant,
                 void (IMergeScenarioService::*record)(std::int32_t, const IItemState&)) {
        const auto item = At(cell);
        if (grant && grant->Value() > 0) {
            _balance->AdjustCurrencyValue(*grant);
        }
        _model->SetFieldCell(cell, nullptr, true);
        ((*_boardLog).*record)(cell, *item);
    }

    void Unlock(int cell) {
        const auto item = At(cell);
        const auto* price = item->Modifier() == ItemModifier::Blocker
                                ? _model->GetUnlockPriceForBlocker(item->ModifierLevel())
                                : item->GetConfig()->UnlockPrice();
        if (!price || price->Value() <= 0 || !_balance->TryUseCurrencyValue(*price)) {
            return;
        }
        auto unlocked = CopyOf(item);
        unlocked->SetModifier(ItemModifier::None);
        unlocked->SetTimeToActivate(0);
        unlocked->SetActivationTime({});
        _model->SetFieldCell(cell, unlocked, true);
        _boardLog->Unlock(cell);
    }

    void Open(int cell) {
        const auto* variants = _model->GetBubbleDrop(At(cell)->Id());
        std::shared_ptr<ItemState> opened;
        if (variants) {
            if (const auto picked = Common::WeightedExtensions::GetWeightedRandom(*variants, Seeded());
                picked && picked->DropState()) {
                opened = CopyOf(picked->DropState());
            }
        }
        _model->SetFieldCell(cell, opened, true);
        _boardLog->Activate(cell, std::nullopt);
    }

    bool Machine() {
        if (_model->FreeCellsCount() < 1 || !_balance->TryUseCurrencyValue(CurrencyType::Energy, 1)) {
            return false;
        }
        const auto picked = Common::WeightedExtensions::GetWeightedRandom(_book.dropVariants, Seeded());
        if (!picked) {
            return false;
        }
        const auto cell = _model->GetRandomFreeCell(Seeded());
        _model->SetFieldCell(cell, CopyOf(picked->DropState()), true);
        _machineLog->Drop(cell);
        return true;
    }

    // A fresh item on a cell the engine's unseeded random picks, as the bag and the debug panel spawn.
    template <class Record>
    bool Spawn(const std::string& id, Record record) {
        std::shared_ptr<const Merge::IItemConfig> config;
        const auto cell = _model->GetRandomFreeCell();
        if (cell < 0 || !_model->TryGetItemConfig(id, config)) {
            return false;
        }
        _model->SetFieldCell(cell, std::make_shared<ItemState>(config), true);
        record(cell);
        return true;
    }

    bool FromBag() {
        const auto items = _bag->Items();
        if (items.empty() || _model->FreeCellsCount() < 1) {
            return false;
        }
        const std::string id = items.front()->Id();
        _bag->RemoveItem(id);
        return Spawn(id, [this](int cell) { _bagLog->Drop(cell); });
    }

    void Consume(int cell) { TakeFor(cell, At(cell)->GetConfig()->ConsumeValue(), &IMergeScenarioService::Use); }

    // The quest delivery: a plain item a quest still wants leaves the board, and a completed quest pays
    // its reward at once (the third quest's in the test book: 3 Hard and two pebbles).
    bool Deliver(std::mt19937& pick) {
        std::vector<std::pair<int, std::size_t>> deliveries;
        for (int cell = 0; cell < _model->FieldSize(); ++cell) {
            const auto item = At(cell);
            for (std::size_t goal = 0; item && item->Modifier() == ItemModifier::None && goal < _book.goals.size();
                 ++goal) {
                if (std::get<1>(_book.goals[goal]) == item->Id() && std::get<2>(_book.goals[goal]) > 0) {
                    deliveries.emplace_back(cell, goal);
                }
            }
        }
        if (deliveries.empty()) {
            return false;
        }
        const auto [cell, goal] = deliveries[pick() % deliveries.size()];
        auto& [questId, itemId, wanted] = _book.goals[goal];
        _model->SetFieldCell(cell, nullptr, true);
        if (--wanted == 0 && questId == 1) {
            _balance->AdjustCurrencyValue(CurrencyType::Hard, 3);
            _bag->AddItem("stone_1", 2);
        }
        ++deliveriesMade;
        _scenario->ProgressQuest(questId, cell, itemId, {},
                                 [this](std::shared_ptr<const Quest::IProgressQuestResult> result) {
                                     ++answers;
                                     emptyAnswers += result ? 0 : 1;
                                 });
        return true;
    }

public:
    int deliveriesMade = 0;
    int answers = 0;
    int emptyAnswers = 0;

private:
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    std::shared_ptr<Merge::MergeModel> _model;
    std::shared_ptr<Balance::BalanceService> _balance;
    std::shared_ptr<Inventory::InventoryModel> _bag;
    std::shared_ptr<ScenarioService> _scenario;
    std::shared_ptr<IMergeScenarioService> _boardLog;
    std::shared_ptr<Inventory::IInventoryScenarioService> _bagLog;
    std::shared_ptr<DropMachine::IDropMachineNetworkService> _machineLog;
    TestBook _book;
};

// The game's server access and operation log pointed at a local server process, whose clock is the real
// one, as the game clock is here.
class BoardReplayTest : public ScenarioServiceTest {
protected:
    BoardReplayTest() {
        EXPECT_TRUE(Environment::EnvironmentConfig::TrySetApiEndpoint(local.Url("/")));
        clock->now = DateTime::UtcNow();
    }

    template <class T>
    T Await(Platform::Tasks::Task<T> task) {
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << local.Output();
        if constexpr (!std::is_void_v<T>) {
            return task.IsCompletedSuccessfully() ? task.Result() : T{};
        }
    }

    // The log-in's hand-over to the balance and the board, the test book's board, and enough currency
    // that no action runs short.
    void LogIn(const std::string& deviceId) {
        ServerRecords::LogInRequest request{
            .DeviceId = deviceId, .LocalDeviceId = deviceId, .Platform = "Linux", .Version = "0.1.0"};
        const auto reply = Await(api->SendApiRequestAsync<ServerRecords::LogInRequest, BoardLogInResponse>(
            "login", request, {}, HttpMethod::Post));
        ASSERT_TRUE(reply && reply->MergeConfig) << local.Output();
        api->SetToken(reply->Token, reply->RefreshToken);
        balance->SetBalanceConfig(reply->BalanceConfig);
        scenario->SetSeed(reply->Seed);
        model->UpdateConfig(reply->MergeConfig);
        for (const auto type : {CurrencyType::Energy, CurrencyType::Hard}) {
            const auto topped = Await(api->SendApiRequestAsync<Balance::CurrencyValue, Balance::BalanceState>(
                "balance", Balance::CurrencyValue(type, 500), {}, HttpMethod::Post));
            ASSERT_TRUE(topped);
            balance->UpdateBalanceState(*topped, true);
        }
        // The bag, as the loading fetches it.
        const auto items = Await(api->SendApiRequestAsync<Inventory::InventoryState>("inventory", {}, HttpMethod::Get));
        ASSERT_TRUE(items);
        bag->SetData(items->Items);
        ReplaceBoard(*model, TestBook::Read().cells);
    }

    std::unique_ptr<BoardActions> Actions() {
        return std::make_unique<BoardActions>(container, clock, TestBook::Read());
    }

    LocalServerProcess local;
};

TEST_F(BoardReplayTest, RandomOperationsOfEveryKindReplayOnTheServerBatchByBatch) {
    constexpr int Players = 16;
    constexpr int ActionsPerPlayer = 90;
    std::map<BoardActions::Kind, int> played;
    int operations = 0;
    int deliveries = 0;
    int emptyAnswers = 0;
    for (int player = 0; player < Players; ++player) {
        LogIn("device-" + std::to_string(player));
        auto actions = Actions();
        std::mt19937 pick(static_cast<std::uint32_t>(7919 * (player + 1)));
        Platform::Engine::Random::InitState(static_cast<std::uint32_t>(player));
        const int before = scenario->NextOperationId();
        for (int i = 0; i < ActionsPerPlayer; ++i) {
            const auto kind =
                static_cast<BoardActions::Kind>(pick() % static_cast<unsigned>(BoardActions::Kind::Count));
            std::optional<Platform::Tasks::Task<bool>> launch;
            if (actions->Play(kind, pick, launch)) {
                ++played[kind];
            }
            if (launch) {
                EXPECT_TRUE(Await(*launch)) << "the server started the bonus level";
            }
            clock->now = clock->now + Platform::Core::TimeSpan::FromMilliseconds(40);
            // Mostly the game goes on while a batch is on its way; now and then it waits for it.
            if (pick() % 4 != 0) {
                StepFrames(1, Tick);
            } else {
                ASSERT_TRUE(RunUntil([&] { return !scenario->IsSending(); }));
            }
        }
        Await(scenario->ForceFlushAllAsync({}));
        ASSERT_TRUE(RunUntil([&] { return actions->answers == actions->deliveriesMade && !scenario->IsSending(); }));
        EXPECT_TRUE(scenario->Buffer().empty()) << "player " << player;
        operations += scenario->NextOperationId() - before;
        deliveries += actions->deliveriesMade;
        emptyAnswers += actions->emptyAnswers;
    }
    const auto refused = local.CountLines("PATCH /merge/validate 409");
    EXPECT_EQ(refused, 0u) << local.Output();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(navigation->mergeFieldEntries, 0) << "no book reload";
    EXPECT_GT(deliveries, 0);
    EXPECT_EQ(emptyAnswers, 0) << "every delivery got its reply";
    for (int kind = 0; kind < static_cast<int>(BoardActions::Kind::Count); ++kind) {
        EXPECT_GT(played[static_cast<BoardActions::Kind>(kind)], 0) << "kind " << kind << " was never played";
    }
    const auto batches = local.CountLines("PATCH /merge/validate 200");
    std::cout << "[ replay   ] " << operations << " operations of " << Players << " players in " << batches
              << " batches, " << refused << " diverged\n";
    RecordProperty("operations", operations);
    RecordProperty("batches", static_cast<int>(batches));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Scenario::Testing
