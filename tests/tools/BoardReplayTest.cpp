// The game's board against the local game server's replay: random board actions of every kind, played by
// the board's own services (the board actions and boosters, the drop machine, the field keeper with the
// test book's rules) on the board the server holds and drawn from the seeded board random, go to the server
// batch by batch through the operation log, and every batch must replay there to the board the client holds.
#include "board/dropmachine/DropMachineConfig.h"
#include "board/dropmachine/DropMachineModel.h"
#include "board/merge/ItemDropVariant.h"
#include "board/merge/MergeBoosters.h"
#include "board/merge/MergeNetworkService.h"
#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeConfig.h"
#include "economy/balance/BalanceService.h"
#include "economy/balance/BalanceState.h"
#include "economy/dropmachine/DropMachineService.h"
#include "economy/fieldkeeper/FieldKeeperMonoInstaller.h"
#include "economy/fieldkeeper/FieldKeeperRecords.h"
#include "economy/fieldkeeper/FieldKeeperService.h"
#include "economy/games/IGameBonusLevelService.h"
#include "economy/merge/MergeMonoInstaller.h"
#include "economy/merge/MergeService.h"
#include "economy/quest/IQuestModel.h"
#include "economy/scenario/ScenarioService.h"
#include "framework/balance/CurrencyValue.h"
#include "framework/customtime/API/ITimedExecutionModel.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/Random.h"
#include "platform/tasks/Waits.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/scenario/ScenarioServiceFixture.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/tools/LocalServerProcess.h"
#include "tests/tools/ServerRecords.h"

#include <algorithm>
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
    // The base's fields are bound too, so one reply gives LogIn the tokens, the seed and the
    // balance configuration along with the board's.
    FG_JSON_FIELDS_WITH_BASE(BoardLogInResponse, ServerRecords::LogInResponse,
                             FG_FIELD_NAMED(MergeConfig, "mergeConfig"))
};

// The test book of tests/tools/assets/server/books.json, as the client will receive it with the active book.
struct TestBook {
    Merge::FieldStateMap cells;
    Merge::ItemDropVariantList dropVariants;
    DropMachine::DropMachineConfig machine;
    std::shared_ptr<FieldKeeper::FieldKeeperConfig> keeper;
    // Quest id, and each goal's item id, count and progress.
    std::vector<std::pair<int, std::vector<std::tuple<std::string, int, int>>>> quests;

    // Takes the first book of the file. Each call parses the file again, so the board placed by
    // LogIn and the rules given to BoardActions come from separate copies.
    static TestBook Read() {
        const auto document = Platform::Json::Parse(
            ::Fablegrove::LocalServer::Testing::ReadTextFile(LocalServerProcess::TestAssets() / "server/books.json"));
        const auto& book = document["books"][0];
        TestBook read;
        // Deserialize is given text, so each section is dumped again first; that way the client's
        // own JSON bindings read the book.
        read.cells = Platform::Json::Deserialize<Merge::FieldStateMap>(Platform::Json::Dump(book["mergeState"]));
        read.dropVariants =
            Platform::Json::Deserialize<Merge::ItemDropVariantList>(Platform::Json::Dump(book["dropVariants"]));
        read.machine =
            Platform::Json::Deserialize<DropMachine::DropMachineConfig>(Platform::Json::Dump(book["dropMachineConfig"]));
        read.keeper = std::make_shared<FieldKeeper::FieldKeeperConfig>(
            Platform::Json::Deserialize<FieldKeeper::FieldKeeperConfig>(Platform::Json::Dump(book["fieldKeeperConfig"])));
        for (const auto& quest : book["quests"]) {
            // The reference returned by emplace_back lets the goals be filled in place. It is good
            // only within this pass, since adding the next quest may move the vector's storage.
            auto& [id, goals] = read.quests.emplace_back(quest["id"].get<int>(), std::vector<std::tuple<std::string, int, int>>{});
            for (const auto& goal : quest["goals"]) {
                goals.emplace_back(goal["id"].get<std::string>(), goal["count"].get<int>(), goal["progress"].get<int>());
            }
        }
        return read;
    }
};

// Holds a plain item of the id.
auto IsPlain(const char* id) {
    // Captures the pointer and not a copy of the text, so the id must outlive the predicate; the
    // callers pass string literals.
    return [id](const IItemState& item) { return item.Id() == id && item.Modifier() == ItemModifier::None; };
}

// The quests of the test book as the field keeper reads them; a delivery adds to a goal's progress.
class BookQuests final : public Quest::IQuestModel {
public:
    class Goal final : public Quest::IGoal {
    public:
        Goal(std::string id, int count, int progress) : _id(std::move(id)), _count(count), progress(progress) {}
        const std::string& Id() const override { return _id; }
        std::int32_t Count() const override { return _count; }
        std::int32_t Progress() const override { return progress; }
        bool IsCompleted() const override { return progress >= _count; }

    private:
        std::string _id;
        int _count;

    public:
        // Writable from outside, because Deliver raises it by one for each item paid. With a count
        // of 2, progress 0 and 1 leave the goal open and 2 completes it.
        int progress;
    };
    class Entry final : public Quest::IQuest {
    public:
        std::int32_t Id() const override { return id; }
        std::int32_t ParentProgress() const override { return 0; }
        Platform::Core::ReadOnlyList<const Quest::IGoal> Goals() const override { return goals; }
        // No reward is offered through the interface; Deliver credits the one for quest 1 itself.
        std::shared_ptr<const Reward::RewardData> Reward() const override { return nullptr; }
        bool IsCompleted() const override {
            // A quest without goals counts as completed, since all_of is true for an empty range.
            return std::all_of(goals.begin(), goals.end(), [](const auto& goal) { return goal->IsCompleted(); });
        }
        bool IsCandidate(const std::string&) const override { return false; }
        int id = 0;
        std::vector<std::shared_ptr<Goal>> goals;
    };

    bool Exists() const override { return true; }
    std::optional<Platform::Core::ReadOnlyList<const Quest::IQuest>> Quests() const override { return quests; }
    bool IsCandidate(const std::string&) const override { return false; }

    std::vector<std::shared_ptr<Entry>> quests;
};

// The mini-game hub's bonus-level launch as the hub does it: through the operation log.
class ScenarioHub final : public Games::IGameBonusLevelService {
public:
    explicit ScenarioHub(std::shared_ptr<ScenarioService> scenario) : _scenario(std::move(scenario)) {}
    Platform::Tasks::Task<bool> TryLaunchGameBonusLevelAsync(std::string gameId, std::int32_t cellIndex,
                                                             std::string itemId) override {
        // The task is kept as well as returned: the board gets its answer, and Play can see that a
        // launch was requested and wait for the same result.
        launch = _scenario->LaunchGameBonusLevelAsync(std::move(gameId), cellIndex, std::move(itemId), {});
        return *launch;
    }
    // Empty until a launch is requested. Play clears it before using an item, so an earlier launch
    // is not mistaken for a new one.
    std::optional<Platform::Tasks::Task<bool>> launch;

private:
    std::shared_ptr<ScenarioService> _scenario;
};

// The board's own services (the board actions with their boosters, the drop machine and the field keeper
// with the test book's rules), on the operation log of the test's container, played by kind on cells
// picked at random.
class BoardActions {
public:
    // Builds a child container on top of the test's own. The model, balance, bag and operation log
    // are resolved from the parent and so are the ones the fixture sets up and checks, while the
    // board's services are bound in the child and go away with this object.
    BoardActions(Platform::Di::DiContainer& parent, std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock,
                 TestBook book)
        : _clock(std::move(clock)), _book(std::move(book)), _container(&parent) {
        _model = parent.Resolve<Merge::MergeModel>();
        _balance = parent.Resolve<Balance::BalanceService>();
        _bag = parent.Resolve<Inventory::InventoryModel>();
        _scenario = parent.Resolve<ScenarioService>();
        _bagLog = parent.Resolve<Inventory::IInventoryScenarioService>();
        _hub = std::make_shared<ScenarioHub>(_scenario);
        for (const auto& [questId, goals] : _book.quests) {
            auto quest = std::make_shared<BookQuests::Entry>();
            quest->id = questId;
            for (const auto& [id, count, progress] : goals) {
                quest->goals.push_back(std::make_shared<BookQuests::Goal>(id, count, progress));
            }
            _quests->quests.push_back(std::move(quest));
        }
        // These instances are bound before the roots are resolved, so that services created then
        // can be given the hand-driven tick, the hub and the book's quests.
        _container.Bind<CustomTime::API::ITimedExecutionModel>().FromInstance(_ticks);
        _container.Bind<Games::IGameBonusLevelService>().FromInstance(_hub);
        _container.Bind<Quest::IQuestModel>().FromInstance(_quests);
        _container.BindInterfacesTo<Merge::MergeNetworkService>().AsSingle();
        Merge::MergeMonoInstaller::BindBoard(_container);
        FieldKeeper::FieldKeeperMonoInstaller().InstallBindings(_container);
        _container.ResolveRoots();
        _container.Initialize();
        _board = _container.Resolve<Merge::MergeService>();
        _machine = _container.Resolve<DropMachine::DropMachineService>();
        // The active book's drop machine and keeper, as the books hand them over.
        _container.Resolve<DropMachine::DropMachineModel>()->SetDropMachineConfig(_book.machine);
        _machine->SetDropVariants(_book.dropVariants);
        _container.Resolve<FieldKeeper::FieldKeeperService>()->SetFieldKeeperConfig(_book.keeper);
        // The cells in the event are ignored, as only the number of applications matters: the test
        // uses it to prove that some drags really applied a booster.
        _applied = _model->BoosterApplied.Subscribe([this](int, int) { ++boostersApplied; });
        // ResetAsync watches this count to learn that the field has been updated.
        _replaced = _model->FieldUpdated.Subscribe([this] { ++boardsReplaced; });
    }
    // The body runs before any member is destroyed, so the services are disposed while the
    // instances bound for them and the subscriptions still exist.
    ~BoardActions() { _container.Dispose(); }

    // Count is the number of kinds, not a kind. The test draws modulo Count and finally loops up
    // to it, so a new kind goes before it and needs a case in Play; without one it is never
    // counted as played and the last check fails.
    enum class Kind {
        Merge, Move, Apply, Sell, Unlock, Open, Machine, Bag, Debug, Consume, BonusLevel, Deliver, Reset, Count
    };

    // Plays the kind on a cell picked by `pick` when the board offers one; false when it does not. A kind
    // that starts a flow leaves its task in `running`.
    bool Play(Kind kind, std::mt19937& pick, std::optional<Platform::Tasks::Task<>>& running) {
        switch (kind) {
        case Kind::Merge:
            return Drag(pick, [this](int from, int to) { return _model->CanBeMerged(from, to); });
        case Kind::Move:
            return Drag(pick, [this](int from, int to) {
                // Leaves out pairs that would merge and items that are boosters, so that those
                // drags belong to Merge and Apply. The target may be an empty cell, in which case
                // At(to) is null.
                return ItemExtensions::IsMovable(At(from).get()) && ItemExtensions::IsDisplaceable(At(to).get()) &&
                       !_model->CanBeMerged(from, to) && !ItemExtensions::IsApplicable(At(from).get());
            });
        case Kind::Apply:
            return ApplyBooster(pick);
        case Kind::Sell:
            // Any occupied cell qualifies. Here, as in the other WithCell cases, a true result
            // means that the action was tried on a cell, not that the board accepted it.
            return WithCell(
                pick, [](const IItemState&) { return true; }, [this](int cell) { _board->SellItem(cell); });
        case Kind::Unlock:
            return WithCell(
                pick, [](const IItemState& item) { return ItemExtensions::IsLocked(&item); },
                [this](int cell) { _board->UnlockItem(cell); });
        case Kind::Open:
            return OpenBubbles(pick);
        case Kind::Machine:
            // Nothing is checked beforehand, so this kind counts as played whatever the machine
            // manages to drop. The test waits for the task before the next action.
            running = _machine->DropItemsAsync({}, 0.f, {});
            return true;
        case Kind::Bag:
            return FromBag();
        case Kind::Debug:
            // Skipped on a full board, where the new item would have no cell to go to.
            if (_model->FreeCellsCount() < 1) {
                return false;
            }
            _board->SpawnItem("potions", ItemModifier::None, {});
            return true;
        case Kind::Consume:
            return WithCell(pick, IsPlain("tonic"), [this](int cell) { _board->UseItem(cell); });
        case Kind::BonusLevel:
            return WithCell(pick, IsPlain("potions"), [&](int cell) {
                // Cleared first, so that a value found after UseItem can only come from this use.
                // Only a launch requested during the call itself is noticed.
                _hub->launch.reset();
                _board->UseItem(cell);
                if (_hub->launch) {
                    // The wrapper turns the task with a result into the plain task that running
                    // can hold, and checks the result on the way.
                    running = LaunchedAsync(*_hub->launch);
                }
            });
        case Kind::Deliver:
            return Deliver(pick);
        case Kind::Reset:
            // The debug panel's reset, now and then; the log is sent first, so no batch crosses it.
            if (pick() % 6 != 0) {
                // With 1440 draws over 13 kinds, Reset comes up about 110 times, and one in six of
                // those leaves around 18 resets in the whole run.
                return false;
            }
            running = ResetAsync();
            return true;
        // Not reached from the test, whose draw modulo Count gives 0 to 12.
        case Kind::Count:
            break;
        }
        return false;
    }

    int boostersApplied = 0;
    int deliveriesMade = 0;
    // Raised by the reply callback, so it trails deliveriesMade while replies are outstanding; the
    // test waits until the two are equal.
    int answers = 0;
    int emptyAnswers = 0;
    int boardsReplaced = 0;

private:
    // The cell must lie between 0 and FieldSize() - 1, and the model must already hold a field,
    // which is why LogIn comes before any action. A null result is an empty cell.
    std::shared_ptr<IItemState> At(int cell) const { return (*_model->Field())[static_cast<std::size_t>(cell)]; }

    // The task is taken by value, so the coroutine's frame keeps its own handle even after the
    // hub's launch is cleared or replaced.
    static Platform::Tasks::Task<> LaunchedAsync(Platform::Tasks::Task<bool> launch) {
        const bool started = co_await launch;
        EXPECT_TRUE(started) << "the server started the bonus level";
    }

    // Waits for the server's board to be in place, so that no batch crosses the reset.
    Platform::Tasks::Task<> ResetAsync() {
        auto flushed = _scenario->ForceFlushAllAsync({});
        co_await flushed;
        // Read after the flush and before the reset, so updates that came with the flush do not
        // count and the loop ends only on a later one. Each pass gives up a frame, which lets the
        // engine go on and deliver the reply.
        const int before = boardsReplaced;
        _board->ResetState({});
        while (boardsReplaced == before) {
            auto frame = Platform::Tasks::NextFrame();
            co_await frame;
        }
    }

    template <class Holds, class Act>
    bool WithCell(std::mt19937& pick, Holds holds, Act act) {
        // Candidates are gathered in cell order and the generator is advanced only when there is
        // one, so the same seed on the same boards gives the same choices.
        std::vector<int> cells;
        for (int cell = 0; cell < _model->FieldSize(); ++cell) {
            if (const auto item = At(cell); item && holds(*item)) {
                cells.push_back(cell);
            }
        }
        if (cells.empty()) {
            return false;
        }
        // With candidates 3, 8 and 12 and a draw of 7, 7 % 3 is 1 and cell 8 is chosen.
        act(cells[pick() % cells.size()]);
        return true;
    }

    template <class Fits>
    bool Drag(std::mt19937& pick, Fits fits) {
        std::vector<std::pair<int, int>> pairs;
        for (int from = 0; from < _model->FieldSize(); ++from) {
            for (int to = 0; to < _model->FieldSize(); ++to) {
                // Direction matters, so a pair can be listed both ways round. The source is known
                // to hold an item before fits is asked; the target may be empty, and fits has to
                // cope with that.
                if (from != to && At(from) && fits(from, to)) {
                    pairs.emplace_back(from, to);
                }
            }
        }
        if (pairs.empty()) {
            return false;
        }
        const auto [from, to] = pairs[pick() % pairs.size()];
        _board->DragItem(from, to);
        return true;
    }

    // A booster dragged onto a cell next to a locked item or onto an item; one that refuses moves instead.
    bool ApplyBooster(std::mt19937& pick) {
        std::vector<int> boosters;
        for (int cell = 0; cell < _model->FieldSize(); ++cell) {
            if (ItemExtensions::IsApplicable(At(cell).get())) {
                boosters.push_back(cell);
            }
        }
        if (boosters.empty()) {
            return false;
        }
        const int from = boosters[pick() % boosters.size()];
        std::vector<int> targets;
        for (int to = 0; to < _model->FieldSize(); ++to) {
            // Occupied cells all qualify, while an empty one gets in with one chance in four, so
            // most drags land on items. The draw is made for empty cells only, so the number of
            // draws depends on the board.
            if (to != from && (At(to) || pick() % 4 == 0)) {
                targets.push_back(to);
            }
        }
        _board->DragItem(from, targets[pick() % targets.size()]);
        return true;
    }

    // Makes one bubble due on the client's clock (the server leaves timers to the client) and lets the
    // one-second tick open every bubble that is.
    bool OpenBubbles(std::mt19937& pick) {
        return WithCell(
            pick, [](const IItemState& item) { return item.Modifier() == ItemModifier::Bubble; },
            [this](int cell) {
                // The setter is not on the interface the model hands out, so the item is cast to
                // its concrete type; the field's items must be ItemState objects. An hour in the
                // past makes the bubble due at once.
                std::static_pointer_cast<ItemState>(At(cell))->SetActivationTime(_clock->Now() -
                                                                                  Platform::Core::TimeSpan::FromHours(1));
                // The clock's tick is brought up to the present before the event is raised, so a
                // handler that compares against it finds the activation time already past.
                _clock->tick = _clock->Now();
                _ticks->BeforeOneSecondTick.Raise();
            });
    }

    bool FromBag() {
        const auto items = _bag->Items();
        if (items.empty() || _model->FreeCellsCount() < 1) {
            return false;
        }
        // A copy, because the id is still needed while RemoveItem may be dropping the very item it
        // belongs to.
        const std::string id = items.front()->Id();
        int cell = -1;
        // The board goes first: if it refuses, the bag and the log are untouched and still agree
        // with each other. On success the cell is filled in by reference, and that cell is what
        // the log records.
        if (!_board->TrySpawnItem(id, cell, ItemModifier::None, {})) {
            return false;
        }
        _bag->RemoveItem(id);
        _bagLog->Drop(cell);
        return true;
    }

    // The quest delivery: a plain item a quest still wants is paid with, and recorded by the quest.
    bool Deliver(std::mt19937& pick) {
        std::vector<std::pair<int, std::shared_ptr<BookQuests::Goal>>> deliveries;
        // Runs parallel to deliveries: entry i is the id of the quest that owns the goal in
        // deliveries[i], so the two must grow together.
        std::vector<int> questOf;
        for (int cell = 0; cell < _model->FieldSize(); ++cell) {
            const auto item = At(cell);
            for (const auto& quest : _quests->quests) {
                for (const auto& goal : quest->goals) {
                    // One entry is made for each pairing of cell and open goal, so two cells with
                    // the same wanted item give two deliveries to choose from. Completed goals are
                    // left out, which keeps progress from passing the count.
                    if (item && item->Modifier() == ItemModifier::None && goal->Id() == item->Id() &&
                        !goal->IsCompleted()) {
                        deliveries.emplace_back(cell, goal);
                        questOf.push_back(quest->id);
                    }
                }
            }
        }
        if (deliveries.empty()) {
            return false;
        }
        const auto chosen = pick() % deliveries.size();
        const auto& [cell, goal] = deliveries[chosen];
        const int questId = questOf[chosen];
        const std::string itemId = goal->Id();
        // The item is taken off the board before anything else changes, so a refusal leaves the
        // quest, the counters and the log as they were.
        if (!_board->TryPayWithItem(cell)) {
            return false;
        }
        ++goal->progress;
        // The id was read from this same list, so the search finds its quest.
        const auto quest = std::find_if(_quests->quests.begin(), _quests->quests.end(),
                                        [questId](const auto& entry) { return entry->id == questId; });
        // Checked after progress was raised, so the delivery that finishes the quest triggers it.
        // It happens at most once for each BoardActions, because a completed quest has no open
        // goal left to deliver to.
        if ((*quest)->IsCompleted() && questId == 1) {
            _balance->AdjustCurrencyValue(CurrencyType::Hard, 3);
            _bag->AddItem("stone_1", 2);
        }
        ++deliveriesMade;
        // The callback holds this object's address, so the object must live until the reply
        // arrives; the test waits for all the answers before letting it go.
        _scenario->ProgressQuest(questId, cell, itemId, {},
                                 [this](std::shared_ptr<const Quest::IProgressQuestResult> result) {
                                     ++answers;
                                     emptyAnswers += result ? 0 : 1;
                                 });
        return true;
    }

    std::shared_ptr<Fablegrove::Testing::FakeGameClock> _clock;
    std::shared_ptr<Balance::BalanceService> _balance;
    TestBook _book;
    // Created by its initializer, as the constructor's body fills the quests in and binds them
    // straight away.
    std::shared_ptr<BookQuests> _quests = std::make_shared<BookQuests>();
    std::shared_ptr<CustomTime::API::ITimedExecutionModel> _ticks =
        std::make_shared<CustomTime::API::ITimedExecutionModel>();
    std::shared_ptr<Merge::MergeModel> _model;
    std::shared_ptr<Inventory::InventoryModel> _bag;
    std::shared_ptr<ScenarioService> _scenario;
    std::shared_ptr<Inventory::IInventoryScenarioService> _bagLog;
    std::shared_ptr<ScenarioHub> _hub;
    Platform::Di::DiContainer _container;
    std::shared_ptr<Merge::MergeService> _board;
    std::shared_ptr<DropMachine::DropMachineService> _machine;
    Platform::Core::Subscription _applied;
    Platform::Core::Subscription _replaced;
};

// The game's server access and operation log pointed at a local server process, whose clock is the real
// one, as the game clock is here.
class BoardReplayTest : public ScenarioServiceTest {
protected:
    BoardReplayTest() {
        // The base fixture and the server process are both constructed by the time this body runs,
        // so the server's address is known.
        EXPECT_TRUE(Environment::EnvironmentConfig::TrySetApiEndpoint(local.Url("/")));
        // Only the starting point is real time. From here the test adds 40 milliseconds per
        // action, which makes 3.6 seconds for a player's 90 actions.
        clock->now = DateTime::UtcNow();
    }

    // Steps the engine until the task is done. A failed task is reported with the server's output
    // and gives a default-constructed value, so callers still have to check what they get. For
    // void there is nothing to return, hence the compile-time branch.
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
        // Set before the balance and inventory requests below, which go through the same api
        // object.
        api->SetToken(reply->Token, reply->RefreshToken);
        balance->SetBalanceConfig(reply->BalanceConfig);
        // The board's random draws start from the server's seed, which lets the replay there
        // arrive at the same items.
        scenario->SetSeed(reply->Seed);
        model->UpdateConfig(reply->MergeConfig);
        for (const auto type : {CurrencyType::Energy, CurrencyType::Hard}) {
            const auto topped = Await(api->SendApiRequestAsync<Balance::CurrencyValue, Balance::BalanceState>(
                "balance", Balance::CurrencyValue(type, 500), {}, HttpMethod::Post));
            ASSERT_TRUE(topped);
            // The client takes over the balance from the server's reply and does not add the 500
            // itself, so both sides start from the same amount.
            balance->UpdateBalanceState(*topped, true);
        }
        // The bag, as the loading fetches it.
        const auto items = Await(api->SendApiRequestAsync<Inventory::InventoryState>("inventory", {}, HttpMethod::Get));
        ASSERT_TRUE(items);
        bag->SetData(items->Items);
        // Comes after UpdateConfig, so the cells are placed in a model that already has its
        // configuration.
        ReplaceBoard(*model, TestBook::Read().cells);
    }

    std::unique_ptr<BoardActions> Actions() {
        // Kept on the heap so that its address stays fixed, since the subscriptions and callbacks
        // capture it.
        return std::make_unique<BoardActions>(container, clock, TestBook::Read());
    }

    // One process serves all the players of a test, so its output, and the lines counted in it,
    // cover the whole run.
    LocalServerProcess local;
};

// The players take their turns one after another on the same container and server. The client
// cannot tell by itself that the boards agree; the verdict is read from the server's output at the
// end, and the other checks make sure that enough was really played and sent for that verdict to
// mean something.
TEST_F(BoardReplayTest, RandomOperationsOfEveryKindReplayOnTheServerBatchByBatch) {
    constexpr int Players = 16;
    constexpr int ActionsPerPlayer = 90;
    std::map<BoardActions::Kind, int> played;
    int operations = 0;
    int deliveries = 0;
    int emptyAnswers = 0;
    int boosters = 0;
    for (int player = 0; player < Players; ++player) {
        LogIn("device-" + std::to_string(player));
        auto actions = Actions();
        // A fixed seed per player makes a run's choices repeatable: 7919 for player 0, 15838 for
        // player 1. The engine's own random is seeded separately below, so picking actions does
        // not use up its draws.
        std::mt19937 pick(static_cast<std::uint32_t>(7919 * (player + 1)));
        Platform::Engine::Random::InitState(static_cast<std::uint32_t>(player));
        // Operation ids are taken as running numbers: if the next id goes from 1 to 95, the player
        // made 94 operations.
        const int before = scenario->NextOperationId();
        for (int i = 0; i < ActionsPerPlayer; ++i) {
            const auto kind =
                static_cast<BoardActions::Kind>(pick() % static_cast<unsigned>(BoardActions::Kind::Count));
            std::optional<Platform::Tasks::Task<>> running;
            // A kind the board cannot offer still uses up one of the 90 turns but is not counted
            // as played.
            if (actions->Play(kind, pick, running)) {
                ++played[kind];
            }
            if (running) {
                // A started flow is finished before the clock moves and the next action is drawn,
                // so no action runs in the middle of a reset or a drop.
                Await(*running);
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
        // The flush alone is not enough: the delivery callbacks must have come too, since they
        // write to an object that is destroyed at the end of this pass.
        ASSERT_TRUE(RunUntil([&] { return actions->answers == actions->deliveriesMade && !scenario->IsSending(); }));
        // Operations left in the buffer would not have been confirmed by the server, and the count
        // of refusals below would say nothing about them.
        EXPECT_TRUE(scenario->Buffer().empty()) << "player " << player;
        operations += scenario->NextOperationId() - before;
        boosters += actions->boostersApplied;
        deliveries += actions->deliveriesMade;
        emptyAnswers += actions->emptyAnswers;
    }
    // A batch that does not replay to the client's board shows up as status 409 in the server's
    // output, and one that does as 200.
    const auto refused = local.CountLines("PATCH /merge/validate 409");
    EXPECT_EQ(refused, 0u) << local.Output();
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(navigation->mergeFieldEntries, 0) << "no book reload";
    // This and the booster check keep the test from passing without having exercised those paths.
    EXPECT_GT(deliveries, 0);
    EXPECT_GT(boosters, 0) << "some drags were boosters' applications";
    EXPECT_EQ(emptyAnswers, 0) << "every delivery got its reply";
    for (int kind = 0; kind < static_cast<int>(BoardActions::Kind::Count); ++kind) {
        // Indexing the map adds a zero for a kind that is missing, so one that was not played
        // fails here with its number.
        EXPECT_GT(played[static_cast<BoardActions::Kind>(kind)], 0) << "kind " << kind << " was never played";
    }
    const auto batches = local.CountLines("PATCH /merge/validate 200");
    std::cout << "[ replay   ] " << operations << " operations of " << Players << " players in " << batches
              << " batches, " << refused << " diverged\n";
    // Both figures go into the test report, where a drop in how much a run covers can be noticed
    // even while the test passes.
    RecordProperty("operations", operations);
    RecordProperty("batches", static_cast<int>(batches));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Scenario::Testing
