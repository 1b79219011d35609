// The book service: the active book applied in its order, the switch with the server, the progress of
// completed quests and the covers' downloads.
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/FakeAssetProvider.h"
#include "platform/json/JsonBinding.h"
#include "quests/books/BookService.h"
#include "tests/quests/books/BookTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Books::Testing {
namespace {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

// The expected list is the contract for a log-in: the book list resolves first, then the board is
// replaced, then the machine and the keeper get their settings, and the quests come last. The
// board entry carries the book statistic as it was at that moment, so "statistic meadow" shows it
// was set before the board changed.
TEST_F(BookServiceTest, TheLogInAppliesTheActiveBookInItsOrder) {
    bookService->UpdateData(Platform::Json::Deserialize<BookList>(R"([{"id":"meadow","maxProgress":9,"progress":2}])"));
    EXPECT_TRUE(calls.empty()) << "no active id yet";
    auto active = Active(ActiveMeadow);
    bookService->UpdateData(active);
    EXPECT_EQ(calls, (std::vector<std::string>{"books", "board, statistic meadow", "drop config {\"energyPrice\":1}",
                                               "drop variants 1", "keeper none", "quests"}));
    EXPECT_EQ(Stat("BookProgress"), "2");
    EXPECT_EQ(Stat("BookMaxProgress"), "9");
    EXPECT_EQ(mergeModel->FieldState(), active->MergeState) << "the board keeps the book's own cells";
    EXPECT_EQ(model->Quests()->size(), 1u);
}

// Without a list no book can be resolved, so there is no "books" entry and the statistic is still
// missing when the board is filled.
TEST_F(BookServiceTest, AnActiveBookWithoutABookListStillFillsTheBoardAndTheQuests) {
    bookService->UpdateData(Active(R"({"id":"meadow"})"));
    EXPECT_EQ(calls, (std::vector<std::string>{"board, statistic none", "drop config none", "drop variants 0",
                                               "keeper none", "quests"}));
    EXPECT_EQ(books->ActiveBook(), nullptr);
    // A null record is ignored: the five entries from the call before remain the whole list.
    bookService->UpdateData(std::shared_ptr<ActiveBook>());
    EXPECT_EQ(calls.size(), 5u) << "no record changes nothing";
}

TEST_F(BookServiceTest, ASwitchSendsItsRequestOnlyAfterTheBoardWasSentAndAppliesTheAnswer) {
    bookService->UpdateData(Platform::Json::Deserialize<BookList>(R"([{"id":"meadow"},{"id":"harbour"}])"));
    // 49 cells in rows of 7 make a height of 7, while the default of 36 by 6 would make 6. The
    // height checked at the end therefore proves that the answer reached the board.
    bookNetwork->activeBook = Active(R"({"id":"harbour","fieldSize":49,"fieldWidth":7})");

    // A failing handler: nothing is sent or applied.
    auto failing = bookService->BookSwitchedAsync.Subscribe(
        [] { return Task<>::FromException(std::make_exception_ptr(std::runtime_error("the board was not sent"))); });
    // The handler's exception faults the switch itself, before the request is made.
    auto refused = bookService->SwitchBookAsync("harbour", {});
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_TRUE(bookNetwork->calls.empty());
    // Left subscribed, this handler would fail the second switch as well.
    failing.Dispose();

    // Completed by hand, so the test can look at the state between asking for the board and having
    // it sent.
    TaskCompletionSource<> flushed;
    auto flushing = bookService->BookSwitchedAsync.Subscribe([&flushed] { return flushed.Task(); });
    auto switching = bookService->SwitchBookAsync("harbour", {});
    EXPECT_TRUE(bookNetwork->calls.empty()) << "waits for the board";
    flushed.SetResult();
    // No frame is stepped after the result is set: the request, its immediate answer and the
    // applying all run on from it.
    EXPECT_TRUE(switching.IsCompletedSuccessfully());
    EXPECT_EQ(bookNetwork->calls, std::vector<std::string>{"switch harbour"});
    EXPECT_EQ(books->ActiveBook()->Id(), "harbour");
    EXPECT_EQ(mergeModel->FieldHeight(), 7);
}

TEST_F(BookServiceTest, ACancelledSwitchAppliesNothing) {
    bookService->UpdateData(Platform::Json::Deserialize<BookList>(R"([{"id":"meadow"},{"id":"harbour"}])"));
    bookService->UpdateData(Active(R"({"id":"meadow"})"));
    // Keeps the request unanswered, so that the cancellation arrives while it is under way.
    bookNetwork->hold = true;
    CancellationTokenSource cancel;
    auto switching = bookService->SwitchBookAsync("harbour", cancel.Token());
    ASSERT_TRUE(bookNetwork->pending.has_value());
    cancel.Cancel();
    EXPECT_TRUE(switching.IsCanceled());
    EXPECT_EQ(books->ActiveBook()->Id(), "meadow");
}

TEST_F(BookServiceTest, ACompletedQuestMovesTheActiveBookOnBeforeItsAnimationsEnd) {
    bookService->UpdateData(Platform::Json::Deserialize<BookList>(R"([{"id":"meadow","maxProgress":10,"progress":5}])"));
    bookService->UpdateData(Active(ActiveMeadow));
    // Drops the entries of the log-in, leaving only what the delivery causes for the final
    // comparison.
    calls.clear();
    auto progressed = books->BookProgressed.Subscribe([this](const auto&) { calls.push_back("book progressed"); });
    TaskCompletionSource<> panel;
    // Notes the book and the statistic together at the moment the handler is called. "panel 8,
    // statistic 8" means both had moved on before the views were asked to animate.
    auto animating = bookService->BookProgressedAsync.Subscribe([&](std::shared_ptr<const IBook> book, CancellationToken) {
        calls.push_back("panel " + std::to_string(book->Progress()) + ", statistic " + Stat("BookProgress"));
        return panel.Task();
    });
    // The quest asks for one flower_2, so a single delivery completes it, and its parentProgress
    // of 3 takes the book from 5 to 8.
    auto delivery = Deliver(1, 0, "flower_2");
    EXPECT_EQ(books->ActiveBook()->Progress(), 8);
    EXPECT_FALSE(delivery.IsCompleted()) << "the delivery waits for the book panel";
    panel.SetResult();
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    // The release of the hud comes last, after the panel's task has ended.
    EXPECT_EQ(calls, (std::vector<std::string>{"hud held", "book progressed", "panel 8, statistic 8", "hud released"}));
}

TEST_F(BookServiceTest, TheDebugResetNamesTheActiveBookOrNone) {
    bookNetwork->books = Platform::Json::Deserialize<BookList>(R"([{"id":"meadow"}])");
    bookNetwork->activeBook = Active(R"({"id":"meadow"})");
    // No book is active for the first reset, so its request is empty. Its answer makes meadow
    // active, and the second reset names it.
    EXPECT_TRUE(bookService->ResetStateAsync({}).IsCompletedSuccessfully());
    EXPECT_TRUE(bookService->ResetStateAsync({}).IsCompletedSuccessfully());
    EXPECT_EQ(bookNetwork->calls, (std::vector<std::string>{"reset {}", R"(reset {"bookId":"meadow"})"}));
}

class BookPreloadTest : public BookServiceTest {
protected:
    BookPreloadTest() {
        // Without random jitter the waits between attempts are the same on every run.
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        Platform::Assets::Addressables::Catalogue().SetProvider(provider);
        Platform::Assets::Addressables::Catalogue().RegisterText("Books/meadow", "meadow");
        Platform::Assets::Addressables::Catalogue().RegisterText("Books/harbour", "harbour");
    }
    // The jitter source is static and outlives the fixture, so it is cleared before other tests
    // run.
    ~BookPreloadTest() override { Common::ExpBackoffTools::SetJitterSource({}); }

    std::shared_ptr<Platform::Assets::FakeAssetProvider> provider =
        std::make_shared<Platform::Assets::FakeAssetProvider>();
};

TEST_F(BookPreloadTest, EveryCoverDownloadsAndAFailureIsLoggedWithoutFailingTheLoading) {
    EXPECT_TRUE(bookService->PreloadBookAssetAsync(CancellationToken{}).IsCompletedSuccessfully()) << "no books";
    bookService->UpdateData(Platform::Json::Deserialize<BookList>(
        R"([{"id":"meadow","bookAsset":"Books/meadow"},{"id":"bare","bookAsset":""},{"id":"harbour","bookAsset":"Books/harbour"}])"));
    // As many failures as the attempts expected below: the harbour cover fails each time and the
    // service gives up after the fifth.
    provider->FailNextLoads("Books/harbour", 5);
    auto preload = bookService->PreloadBookAssetAsync(CancellationToken{});
    // The retries wait for time to pass, so the loop advances it in steps of 0.1. The limit of 200
    // steps, 20 in total, turns a preload that never ends into a failed expectation instead of a
    // hang.
    for (int frame = 0; frame < 200 && !preload.IsCompleted(); ++frame) {
        Step(0.1);
    }
    EXPECT_TRUE(preload.IsCompletedSuccessfully());
    EXPECT_EQ(provider->Attempts("Books/meadow"), 1);
    EXPECT_EQ(provider->Attempts("Books/harbour"), 5);
    // One entry for the cover that was given up, not one for each of its five attempts.
    EXPECT_EQ(log.Count("[Exception] [Book]"), 1u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Books::Testing
