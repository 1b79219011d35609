// The offline quests and books: the quest catalogue's three open quests per book refilled with recycled
// ones, and the books' active id and progress in a state file, with the active book made up of both.
#include "flow/network/HttpRequestService.h"
#include "flow/network/MockConfigBinding.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonBinding.h"
#include "quests/books/BookModel.h"
#include "quests/books/MockBookNetworkService.h"
#include "quests/quest/MockQuestNetworkService.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Books::Testing {
namespace {

using Quest::MockQuestNetworkService;
using Quest::ProgressQuestRequest;

// The offline board's saved cells: one item on cell 4.
class SavedBoard final : public IOfflineBoardSource {
public:
    // Hands back an already finished task, so awaiting it costs no frame. The map and its item are
    // built anew on each call, so a test that changes the board it received can't affect the next
    // reply.
    Platform::Tasks::Task<std::shared_ptr<Merge::FieldStateMap>> GetMergeStateAsync() override {
        auto cells = std::make_shared<Merge::FieldStateMap>();
        auto item = std::make_shared<Merge::ItemState>();
        item->SetId("flower_1");
        (*cells)[4] = item;
        return Platform::Tasks::FromResult(std::move(cells));
    }
};

// The order matters: a fresh or reset state opens the first book, and the tests read index 0 as
// the meadow and index 1 as the harbour. The harbour has no drop variants, and its maximum of 5 is
// exactly what the progress test adds up to.
constexpr const char* BooksJson = R"({"books":[
    {"id":"meadow","maxProgress":10,"dropVariants":[{"weight":2,"dropState":{"id":"flower_1"}}]},
    {"id":"harbour","maxProgress":5}]})";

// Five quests of the meadow, the first four completed; one of the harbour.
constexpr const char* QuestsJson = R"({"quests":[
    {"id":1,"parentId":"meadow","parentProgress":1,"goals":[{"id":"flower_1","count":1,"progress":1}]},
    {"id":2,"parentId":"meadow","parentProgress":1,"goals":[{"id":"flower_1","count":1,"progress":1}]},
    {"id":3,"parentId":"meadow","parentProgress":1,"goals":[{"id":"flower_1","count":1,"progress":1}]},
    {"id":4,"parentId":"meadow","parentProgress":1,"goals":[{"id":"flower_1","count":1,"progress":1}]},
    {"id":5,"parentId":"meadow","parentProgress":5,"goals":[{"id":"stone_1","count":1}]},
    {"id":6,"parentId":"harbour","goals":[{"id":"stone_1","count":2}]}]})";

// One container per start of the game on a shared data folder.
class OfflineBooksTest : public Platform::Testing::EngineTest {
protected:
    // The container is torn down in the destructor body, while the log capture, analytics fake and
    // data folder it was working with still exist.
    OfflineBooksTest() { Start(); }
    ~OfflineBooksTest() override { Stop(); }

    // Calling this a second time within a test plays a restart of the game: the old container is
    // disposed and a new one is built with new services. Whatever the new services still know must
    // have come from the data folder, since only that folder, the log and the analytics fake are
    // carried over.
    void Start() {
        Stop();
        container.emplace();
        container->Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container->BindInterfacesTo<Common::DefaultJsonSerializer>().AsSingle();
        container->BindInterfacesTo<Common::LocalStorage>().AsSingle();
        container->BindInterfacesTo<Network::HttpRequestService>().AsSingle();
        container->Bind<IOfflineBoardSource>().FromInstance(std::make_shared<SavedBoard>());
        container->BindInterfacesAndSelfTo<BookModel>().AsSingle();
        // Both catalogues are bound as in-memory text assets under the mock service that reads
        // them, before anything is resolved, so a test needs no asset files.
        Network::BindMockConfigJson<MockBookNetworkService>(
            *container, std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"Books", BooksJson}));
        Network::BindMockConfigJson<MockQuestNetworkService>(
            *container, std::make_shared<const Platform::Assets::TextAsset>(Platform::Assets::TextAsset{"Quests", QuestsJson}));
        container->BindInterfacesAndSelfTo<MockBookNetworkService>().AsSingle();
        container->BindInterfacesAndSelfTo<MockQuestNetworkService>().AsSingle();
        container->ResolveRoots();
        container->Initialize();
        // The handles are fetched afresh on each start; those of the previous container were
        // dropped by Stop.
        books = container->Resolve<MockBookNetworkService>();
        quests = container->Resolve<MockQuestNetworkService>();
        model = container->Resolve<BookModel>();
    }
    // Lets go of the fixture's own references before the container is disposed, so none of them
    // keeps a service of the old start alive into the next one. With no container, as on the first
    // Start, it only resets empty pointers.
    void Stop() {
        books.reset();
        quests.reset();
        model.reset();
        if (container) {
            container->Dispose();
            container.reset();
        }
    }

    // Steps the engine until the task is done, for at most ten frames, so a task that hangs fails
    // the test instead of blocking it. An unfinished or failed task is reported and gives a
    // default T, which means T must be default constructible and callers should assert on the
    // parts they go on to dereference.
    template <class T>
    T Await(Platform::Tasks::Task<T> task) {
        for (int frame = 0; frame < 10 && !task.IsCompleted(); ++frame) {
            Step();
        }
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.IsCompletedSuccessfully() ? task.Result() : T{};
    }
    static std::vector<int> Ids(const Quest::QuestList& list) {
        std::vector<int> ids;
        for (const auto& quest : list) {
            ids.push_back(quest->Id());
        }
        return ids;
    }

    // Declared ahead of the container, so it is created before the first Start and destroyed after
    // the container is gone. One folder lasts for the whole test, which is what makes the restarts
    // meaningful.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::optional<Platform::Di::DiContainer> container;
    std::shared_ptr<MockBookNetworkService> books;
    std::shared_ptr<MockQuestNetworkService> quests;
    std::shared_ptr<BookModel> model;
};

// Nothing has been stored yet, so the reply comes from the catalogues, the saved board and the
// defaults. The meadow is active because it is first in the list, not because anyone chose it.
TEST_F(OfflineBooksTest, AFreshDeviceOpensTheFirstBookWithItsDropsQuestsAndTheSavedBoard) {
    const auto reply = Await(books->GetDataAsync({}));
    ASSERT_TRUE(reply.Books && reply.ActiveBook);
    EXPECT_EQ(reply.Books->size(), 2u);
    EXPECT_EQ(reply.ActiveBook->Id, "meadow");
    EXPECT_EQ((*reply.Books)[0]->Progress(), 0);
    EXPECT_EQ(reply.ActiveBook->DropVariants.size(), 1u);
    EXPECT_TRUE(reply.ActiveBook->MergeState->contains(4));
    // Neither the field size nor a drop machine appears in the books' JSON, so both expectations
    // pin what the service fills in by itself.
    EXPECT_EQ(reply.ActiveBook->FieldSize, 36);
    EXPECT_EQ(reply.ActiveBook->DropMachineConfig, nullptr);

    // The open quest, then two of the four completed ones, given out again from the start.
    const auto& handed = reply.ActiveBook->Quests;
    // The meadow has one open quest, 5, and four completed ones. Three are handed out, so 1 + 2
    // recycled. Which two of the quests 1 to 4 are taken is left open; the loop only requires an
    // id below 5.
    ASSERT_EQ(Ids(handed).size(), 3u);
    EXPECT_EQ(handed[0]->Id(), 5);
    for (std::size_t i = 1; i < handed.size(); ++i) {
        EXPECT_LT(handed[i]->Id(), 5);
        // In the JSON quests 1 to 4 stand at 1 of 1, so being open here shows that recycling set
        // their goals back.
        EXPECT_FALSE(handed[i]->IsCompleted());
        EXPECT_EQ(handed[i]->ParentProgress(), 0) << "a recycled quest moves its book no more";
    }
    // The harbour's single quest is already open and there is no completed one to refill from, so
    // the list stays at one entry instead of being padded to three.
    EXPECT_EQ(Ids(Await(quests->GetDataAsync(std::string("harbour"))).Quests.value()), std::vector<int>{6})
        << "a book with fewer quests hands out all of them";
}

TEST_F(OfflineBooksTest, ACompletedQuestMovesItsBookOnAndTheProgressSurvivesARestart) {
    // The model is filled by hand, first with the list and then with the active id, because this
    // test progresses a quest without loading the books first.
    model->SetData(Platform::Json::Deserialize<BookList>(R"([{"id":"meadow"}])"));
    model->SetData(std::string("meadow"));
    // Item stone_1 goes to goal 0 of quest 5. The goal needs one, so the quest completes at once
    // and its parentProgress of 5 takes the meadow from 0 to 5.
    const auto result = Await(quests->ProgressQuestAsync(ProgressQuestRequest{5, 0, "stone_1"}));
    ASSERT_TRUE(result && result->Book());
    EXPECT_EQ(result->Book()->Id(), "meadow");
    EXPECT_EQ(result->Book()->Progress(), 5);
    ASSERT_TRUE(result->Quests());

    // Quest 6 wants stone_1. A wrong item still gets a reply, but one with neither quests nor book
    // in it, and the refusal is logged.
    const auto wrong = Await(quests->ProgressQuestAsync(ProgressQuestRequest{6, 0, "flower_1"}));
    EXPECT_FALSE(wrong->Quests() || wrong->Book());
    EXPECT_TRUE(log.Contains("Attempt to progress quest 6 with wrong item: flower_1"));

    // The amounts are added to the stored progress rather than replacing it: 0 + 2 = 2, then 2 + 3
    // = 5, the harbour's maximum.
    EXPECT_EQ(Await(books->ProgressBookAsync({"harbour", 2})).Progress, 2);
    EXPECT_EQ(Await(books->ProgressBookAsync({"harbour", 3})).Progress, 5);

    // After the restart both ways of gaining progress must show: the meadow's 5 came through a
    // completed quest, the harbour's 5 through the book service directly.
    Start();
    const auto reply = Await(books->GetDataAsync({}));
    EXPECT_EQ((*reply.Books)[0]->Progress(), 5);
    EXPECT_EQ((*reply.Books)[1]->Progress(), 5);
}

TEST_F(OfflineBooksTest, ASwitchStoresAnyIdAndAResetWithoutOneForgetsIt) {
    // The id is not checked against the catalogue. An unknown one still yields an active book
    // carrying that id, only without drops and quests, and the miss is logged.
    const auto switched = Await(books->SwitchBookAsync({"nowhere"}, {}));
    ASSERT_TRUE(switched.ActiveBook);
    EXPECT_EQ(switched.ActiveBook->Id, "nowhere");
    EXPECT_TRUE(switched.ActiveBook->DropVariants.empty());
    EXPECT_TRUE(switched.ActiveBook->Quests.empty());
    EXPECT_TRUE(log.Contains("Failed to get book: nowhere"));

    // Leaves progress on one book and makes the other active, so the reset further down has both
    // an active id and a progress value to clear.
    Await(books->ProgressBookAsync({"meadow", 4}));
    Await(books->SwitchBookAsync({"harbour"}, {}));
    Start();
    EXPECT_EQ(Await(books->GetDataAsync({})).ActiveBook->Id, "harbour");
    // With no id in the request the stored harbour is dropped and the first book is active again;
    // the meadow's 4 goes back to 0 as well.
    const auto reset = Await(books->ResetStateAsync({}, {}));
    EXPECT_EQ(reset.ActiveBook->Id, "meadow");
    EXPECT_EQ((*reset.Books)[0]->Progress(), 0);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Books::Testing
