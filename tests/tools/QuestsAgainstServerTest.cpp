// The quests and the books against the local game server: a delivery goes to the server through the
// board's operation log, which replays it, pays the reward and moves the book on; a book whose quests are
// done opens the next one.
#include "board/merge/MergeConfig.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/reward/RewardNetworkService.h"
#include "economy/reward/RewardService.h"
#include "economy/scenario/ScenarioService.h"
#include "platform/json/JsonBinding.h"
#include "quests/books/BookModel.h"
#include "quests/books/BookNetworkService.h"
#include "quests/books/BookService.h"
#include "quests/quest/QuestModel.h"
#include "quests/quest/QuestNetworkService.h"
#include "quests/quest/QuestService.h"
#include "tests/board/merge/FakeMergeService.h"
#include "tests/economy/scenario/ScenarioTestSupport.h"
#include "tests/flow/network/NetworkTestFixture.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/quests/quest/QuestTestSupport.h"
#include "tests/tools/LocalServerProcess.h"
#include "tests/tools/ServerRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest::Testing {
namespace {

using Balance::CurrencyType;
using ::Fablegrove::LocalServer::Testing::CustomAssets;
using ::Fablegrove::LocalServer::Testing::LocalServerProcess;
using Network::HttpMethod;
using Platform::Core::DateTime;

// The log-in reply with the board configuration and the books it carries.
struct BooksLogInResponse : ServerRecords::LogInResponse {
    // LogIn passes this to the board as it comes; the null check there covers the other two
    // members only.
    std::shared_ptr<Merge::MergeConfig> MergeConfig;
    std::optional<Books::BookList> Bookshelf;
    std::shared_ptr<Books::ActiveBook> Active;
    // The wire keys differ from the member names in more than case (Bookshelf is "bookshelfState",
    // Active is "activeBook"), so renaming a member must leave its key alone.
    FG_JSON_FIELDS_WITH_BASE(BooksLogInResponse, ServerRecords::LogInResponse, FG_FIELD_NAMED(MergeConfig, "mergeConfig"),
                             FG_FIELD_NAMED(Bookshelf, "bookshelfState"), FG_FIELD_NAMED(Active, "activeBook"))
};

// Two short books: the meadow's one quest wants the flower on cell 0 and completes the book; the harbour
// opens after it.
constexpr const char* ShortBooks = R"({"books":[
  {"id":"meadow","title":"The Meadow","mergeScreenAsset":"MergeScreen","maxProgress":2,
   "mergeState":{"0":{"id":"flower_2"},"1":{"id":"stone_1"}},
   "quests":[{"id":1,"parentId":"meadow","parentProgress":2,"goals":[{"id":"flower_2","count":1,"progress":0}],
              "reward":{"currency":[{"type":"hard","value":3}],"items":[{"id":"stone_1","count":2}]}}]},
  {"id":"harbour","title":"The Harbour","maxProgress":3,"fieldSize":49,"fieldWidth":7,
   "mergeState":{"5":{"id":"stone_1"}},
   "quests":[{"id":1,"parentId":"harbour","parentProgress":1,"goals":[{"id":"stone_1","count":1,"progress":0}]}]}]})";

// The game's server access, operation log, quests and books pointed at a local server process; the board's
// actions a fake on the real board model, the HUD's holds a fake.
class QuestsAgainstServerTest : public Network::Testing::NetworkTest {
protected:
    // Builds the game around the running server in a fixed order: endpoint, clock, bindings,
    // roots, then the services the tests hold. The server process is already up, since the members
    // are initialised before this body runs.
    QuestsAgainstServerTest() {
        // Set before anything is bound or resolved, so a service that reads the endpoint while it
        // is built finds this process's address.
        EXPECT_TRUE(Environment::EnvironmentConfig::TrySetApiEndpoint(local.Url("/")));
        // The fake clock starts at the real UTC time, because the server is a process of its own
        // that this clock does not drive.
        clock->now = DateTime::UtcNow();
        clock->tick = clock->now;
        BindNetworkDependencies(container);
        Scenario::Testing::BindScenario(container, clock, navigation, orchestration, pause);
        // The fake works on the MergeModel of this same container, so what it does to the board
        // shows in the board member below. The cast gives the method the interface pointer that
        // the binding asks for.
        container.Bind<Merge::IMergeService>().FromMethod([](const Platform::Di::InjectContext& context) {
            return std::static_pointer_cast<Merge::IMergeService>(std::make_shared<Merge::Testing::FakeMergeService>(
                context.Container->Resolve<Merge::MergeModel>()));
        }).AsSingle();
        container.BindInterfacesAndSelfTo<Hud::HudModel>().AsSingle();
        // The instance is the fixture's own, so a test can read its counters afterwards.
        container.Bind<Hud::IHudService>().FromInstance(hud);
        // A completed quest's reward is granted by the game's reward service (its dialogs are not shown here).
        container.Bind<Dialogs::IDialogService>().FromInstance(
            std::make_shared<Dialogs::Testing::RecordingDialogService>());
        container.BindInterfacesAndSelfTo<Reward::RewardNetworkService>().AsSingle();
        container.BindInterfacesAndSelfTo<Reward::RewardService>().AsSingle();
        container.BindInterfacesTo<QuestNetworkService>().AsSingle();
        container.BindInterfacesAndSelfTo<QuestModel>().AsSingle();
        container.BindInterfacesAndSelfTo<QuestService>().AsSingle();
        container.BindInterfacesTo<Books::BookNetworkService>().AsSingle();
        container.BindInterfacesAndSelfTo<Books::BookModel>().AsSingle();
        container.BindInterfacesAndSelfTo<Books::BookService>().AsSingle();
        // Roots are resolved and initialised only after the last binding. The quest and book
        // services resolved below are single instances, so the tests hold the very objects the
        // game uses.
        container.ResolveRoots();
        container.Initialize();
        quests = container.Resolve<QuestService>();
        questModel = container.Resolve<QuestModel>();
        books = container.Resolve<Books::BookService>();
        bookModel = container.Resolve<Books::BookModel>();
        balance = container.Resolve<Balance::BalanceModel>();
        bag = container.Resolve<Inventory::InventoryModel>();
        scenario = container.Resolve<Scenario::ScenarioService>();
        board = container.Resolve<Merge::MergeModel>();
        // As the lobby does: the board's operations reach the server before a book switch.
        switched = books->BookSwitchedAsync.Subscribe([this] { return scenario->ForceFlushAllAsync({}); });
    }
    // Disposing in the destructor body comes before the members are destroyed, so the services
    // shut down while the server process, the fakes and the subscription still exist.
    ~QuestsAgainstServerTest() override { container.Dispose(); }

    // Drives the fixture's loop until the task has ended. A task that did not succeed is reported
    // with the server's output and yields T{}, so a caller has to check the value before reading
    // into it.
    template <class T>
    T Await(Platform::Tasks::Task<T> task) {
        RunUntilDone(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << local.Output();
        // A void task has no result to return, and T{} would not compile as a return value for it,
        // so this branch is dropped at compile time.
        if constexpr (!std::is_void_v<T>) {
            return task.IsCompletedSuccessfully() ? task.Result() : T{};
        }
    }

    // The log-in's hand-over in the road's order: balance, seed, board configuration, bookshelf, active book.
    BooksLogInResponse LogIn(const std::string& deviceId) {
        // Both device ids are the same, and the optional ids stay empty. Logging in again with the
        // same id reaches the same player, which is how the tests read back what the server holds.
        ServerRecords::LogInRequest request{
            .DeviceId = deviceId, .LocalDeviceId = deviceId, .Platform = "Linux", .Version = "0.1.0"};
        const auto reply = Await(api->SendApiRequestAsync<ServerRecords::LogInRequest, BooksLogInResponse>(
            "login", request, {}, HttpMethod::Post));
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty reply handed back.
        if (!reply || !reply->Bookshelf || !reply->Active) {
            ADD_FAILURE() << "the log-in carried no books\n" << local.Output();
            return {};
        }
        // The token comes first, so that a request made after this point belongs to the new
        // session.
        api->SetToken(reply->Token, reply->RefreshToken);
        balance->SetBalanceConfig(reply->BalanceConfig);
        balance->UpdateBalanceState(*reply->BalanceState, true);
        // The server refuses an operation that carries another seed, so its own seed must be in
        // place before the first one is recorded.
        scenario->SetSeed(reply->Seed);
        // The board needs its item definitions before the active book brings a field made of item
        // ids.
        board->UpdateConfig(reply->MergeConfig);
        books->UpdateData(*reply->Bookshelf);
        books->UpdateData(reply->Active);
        return *reply;
    }

    // A delivery, and the server's answer adopted.
    void Deliver(std::int32_t questId, std::int32_t cell, const std::string& itemId) {
        // Counted before the delivery, so an earlier accepted batch cannot end the wait: with 1
        // line already in the log, the wait needs a second.
        const auto validated = local.CountLines("PATCH /merge/validate 200");
        Await(quests->ProgressQuestAsync(questId, cell, itemId, {}));
        // The end of the quest task does not cover the round trip, so the wait asks for three
        // things: a new accepted batch in the log, no batch under way and no quest result still
        // stored. A 409 does not raise the count. A failure here leaves only Deliver; the test
        // goes on.
        ASSERT_TRUE(RunUntil([&] {
            return local.CountLines("PATCH /merge/validate 200") > validated && !scenario->IsSending() &&
                   !quests->HasStoredResult();
        })) << local.Output();
    }

    // Must stay above the server, which is given this path when it starts; in reverse order of
    // destruction the assets then outlive the process.
    CustomAssets assets{"server/books.json", ShortBooks};
    LocalServerProcess local{{}, assets.Path()};
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock = std::make_shared<Fablegrove::Testing::FakeGameClock>();
    std::shared_ptr<Scenario::Testing::FakeNavigation> navigation = std::make_shared<Scenario::Testing::FakeNavigation>();
    std::shared_ptr<AppPause::IAppPauseService> pause = std::make_shared<AppPause::IAppPauseService>();
    std::shared_ptr<FakeHudService> hud = std::make_shared<FakeHudService>();
    Platform::Di::DiContainer container;
    std::shared_ptr<QuestService> quests;
    std::shared_ptr<QuestModel> questModel;
    std::shared_ptr<Books::BookService> books;
    std::shared_ptr<Books::BookModel> bookModel;
    std::shared_ptr<Balance::BalanceModel> balance;
    std::shared_ptr<Inventory::InventoryModel> bag;
    std::shared_ptr<Scenario::ScenarioService> scenario;
    std::shared_ptr<Merge::MergeModel> board;
    // Held for the fixture's lifetime to keep the flush subscribed. Its handler captures this, and
    // as the last member it is destroyed first.
    Platform::Core::Subscription switched;
};

// By the data of ShortBooks, quest 1 takes flower_2 from cell 0, pays 3 Hard and two stone_1, and
// adds its parentProgress of 2 to the meadow, whose maxProgress is 2.
TEST_F(QuestsAgainstServerTest, ADeliveredQuestPaysItsRewardAndMovesTheBookOn) {
    LogIn("device-1");
    ASSERT_EQ(bookModel->Books().size(), 2u) << "the bookshelf";
    ASSERT_EQ(bookModel->ActiveBook()->Id(), "meadow");
    ASSERT_EQ(questModel->Quests()->size(), 1u);
    // Read after the log-in, so the check below holds whatever amount a new player starts with.
    const auto hard = balance->GetCurrencyValue(CurrencyType::Hard);

    Deliver(1, 0, "flower_2");
    EXPECT_EQ(local.CountLines("PATCH /merge/validate 409"), 0u) << local.Output();
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Hard), hard + 3) << "the server's balance agrees with the local one";
    // Two stones make one entry with a count of 2, not two entries.
    ASSERT_EQ(bag->Items().size(), 1u);
    EXPECT_EQ(bag->Items()[0]->Id(), "stone_1");
    EXPECT_EQ(bag->Items()[0]->Count(), 2);
    EXPECT_EQ(bookModel->ActiveBook()->Progress(), 2);
    EXPECT_TRUE(questModel->Quests()->empty()) << "the server's list: the completed quest has left it";
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(restarts, 0);

    // The next start brings what the server holds.
    LogIn("device-1");
    EXPECT_EQ(bookModel->ActiveBook()->Progress(), 2);
    EXPECT_TRUE(questModel->Quests()->empty());
    // An empty cell is a null entry; the delivered flower must not come back with the log-in.
    EXPECT_EQ((*board->Field())[0], nullptr) << "the board the server held after the delivery";
}

// Follows both books through: the switch is refused while the meadow stands at 0 of 2, allowed
// after its only quest, and the harbour then moves to 1 of 3.
TEST_F(QuestsAgainstServerTest, FinishingABooksQuestsOpensTheNextBook) {
    LogIn("device-1");
    // Await expects success here too: a refused switch ends as a completed task that leaves the
    // active book as it was.
    Await(books->SwitchBookAsync("harbour", {}));
    EXPECT_EQ(bookModel->ActiveBook()->Id(), "meadow") << "the harbour is not open yet";
    EXPECT_EQ(local.CountLines("refused: book harbour is not open yet"), 1u);

    Deliver(1, 0, "flower_2");
    Await(books->SwitchBookAsync("harbour", {}));
    ASSERT_EQ(bookModel->ActiveBook()->Id(), "harbour");
    // The harbour's fieldSize of 49 over its fieldWidth of 7 gives 7 rows.
    EXPECT_EQ(board->FieldHeight(), 7);
    ASSERT_EQ(questModel->Quests()->size(), 1u);
    EXPECT_EQ((*questModel->Quests())[0]->Goals()[0]->Id(), "stone_1");

    // Quest ids repeat from book to book: this is the harbour's quest 1, and its stone lies on
    // cell 5 of the harbour's own mergeState.
    Deliver(1, 5, "stone_1");
    EXPECT_EQ(local.CountLines("PATCH /merge/validate 409"), 0u) << local.Output();
    EXPECT_EQ(bookModel->ActiveBook()->Progress(), 1);

    const auto reply = LogIn("device-1");
    EXPECT_EQ(reply.Active->Id, "harbour");
    ASSERT_EQ(reply.Bookshelf->size(), 2u);
    // The shelf keeps the order of the data, meadow first, and each book keeps its own progress
    // after the switch.
    EXPECT_EQ((*reply.Bookshelf)[0]->Progress(), 2);
    EXPECT_EQ((*reply.Bookshelf)[1]->Progress(), 1);

    // The debug reset starts the active book again.
    Await(books->ResetStateAsync({}));
    // The reset stays on the harbour and does not fall back to the first book; progress, quest and
    // the stone on cell 5 return to their starting values.
    EXPECT_EQ(bookModel->ActiveBook()->Id(), "harbour");
    EXPECT_EQ(bookModel->ActiveBook()->Progress(), 0);
    EXPECT_EQ(questModel->Quests()->size(), 1u);
    EXPECT_NE((*board->Field())[5], nullptr);
    EXPECT_EQ(restarts, 0);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Quest::Testing
