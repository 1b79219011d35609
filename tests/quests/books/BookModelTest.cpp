// The book list and the active book resolved against it.
#include "platform/json/JsonBinding.h"
#include "quests/books/BookModel.h"
#include "platform/core/Exceptions.h"
#include "quests/books/BookRecords.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Books::Testing {
namespace {

// Deserialises straight into the list type the model takes, so each case can write its shelf as a
// line of JSON.
BookList ReadBooks(const char* json) { return Platform::Json::Deserialize<BookList>(json); }

class BookModelTest : public ::testing::Test {
protected:
    BookModelTest() {
        subscriptions.push_back(model.DataChanged.Subscribe([this] { ++changes; }));
        subscriptions.push_back(model.BookProgressed.Subscribe([this](const auto&) { ++progressed; }));
    }

    Platform::Testing::LogCapture log;
    BookModel model;
    int changes = 0;
    int progressed = 0;
    // Declared last and so destroyed first: the handlers write to the counters above and must be
    // gone before those and the model are.
    std::vector<Platform::Core::Subscription> subscriptions;
};

TEST_F(BookModelTest, TheActiveBookIsResolvedOnceBothTheListAndAnIdAreKnown) {
    struct Case {
        const char* name;
        const char* list;
        const char* activeId;
        const char* expected;  // null: none
        bool error;
    };
    // With a list of a and b, the id c is not found, so a becomes active and an error names c. The
    // empty list has no first book to fall back on.
    const Case cases[] = {
        {"the named book", R"([{"id":"a"},{"id":"b"}])", "b", "b", false},
        {"an id not in the list takes the first", R"([{"id":"a"},{"id":"b"}])", "c", "a", true},
        {"an empty list keeps none", "[]", "a", nullptr, true},
    };
    for (const auto& c : cases) {
        BookModel fresh;
        int raised = 0;
        auto changed = fresh.DataChanged.Subscribe([&] { ++raised; });
        fresh.SetData(ReadBooks(c.list));
        // The list alone raises nothing. The id that follows raises one change, even when no book
        // can be resolved from it.
        EXPECT_EQ(raised, 0) << c.name << ": no id yet";
        fresh.SetData(std::string(c.activeId));
        EXPECT_EQ(raised, 1) << c.name;
        EXPECT_EQ(fresh.ActiveBook() ? fresh.ActiveBook()->Id() : "none", c.expected ? c.expected : "none") << c.name;
        // The log is shared by the cases and not cleared between them, so each case needs its own
        // active id: a message left by an earlier case would otherwise match.
        EXPECT_EQ(log.Contains(std::string("Failed to get book: ") + c.activeId), c.error) << c.name;
    }
}

TEST_F(BookModelTest, ANewListHandsOutItsOwnRecordAndADuplicateIdChangesNothing) {
    model.SetData(ReadBooks(R"([{"id":"a","maxProgress":3}])"));
    model.SetData(std::string("a"));
    const auto first = model.ActiveBook();
    // The id a moves from first to second place here, so finding it again shows a lookup by id and
    // not by position.
    model.SetData(ReadBooks(R"([{"id":"b"},{"id":"a","maxProgress":3}])"));
    EXPECT_NE(model.ActiveBook(), first) << "the new list's element";
    EXPECT_EQ(model.ActiveBook()->Id(), "a");
    // One change came with the id and one with the second list; the first list arrived before an
    // id was known.
    EXPECT_EQ(changes, 2);

    // The duplicate is refused before anything is replaced, so the two books of the previous list
    // stay and no change is raised.
    EXPECT_THROW(model.SetData(ReadBooks(R"([{"id":"x"},{"id":"x"}])")), Platform::Core::InvalidOperationException);
    EXPECT_EQ(model.Books().size(), 2u);
    EXPECT_EQ(changes, 2);
}

TEST_F(BookModelTest, ProgressIsSetOnTheActiveBookWithoutABound) {
    EXPECT_FALSE(model.UpdateBookState(3)) << "no active book";
    model.SetData(ReadBooks(R"([{"id":"a","maxProgress":3,"progress":1}])"));
    model.SetData(std::string("a"));
    // Progress is 1 already, so the call reports no change and raises no event.
    EXPECT_FALSE(model.UpdateBookState(1));
    EXPECT_EQ(progressed, 0);
    // 7 is past the maximum of 3 and is stored as it is, which also makes the book completed.
    EXPECT_TRUE(model.UpdateBookState(7));
    EXPECT_EQ(progressed, 1);
    EXPECT_EQ((*model.BookRecords())[0]->Progress(), 7) << "the list's own record";
    EXPECT_TRUE(model.ActiveBookRecord()->IsCompleted());
}

TEST(BookRecordsTest, AnActiveBookWithoutSizeIsSixBySixAndTheCatalogueRefusesAnIdTwice) {
    const auto book = Platform::Json::Deserialize<ActiveBook>(R"({"id":"a","mergeState":{"3":{"id":"x"}}})");
    EXPECT_EQ(book.FieldSize, 36);
    EXPECT_EQ(book.FieldWidth, 6);
    // JSON object keys are text, and the cell key "3" is read as the number 3.
    EXPECT_TRUE(book.MergeState->contains(3));
    EXPECT_THROW(Platform::Json::Deserialize<BooksConfig>(R"({"books":[{"id":"a"},{"id":"a"}]})"),
                 Platform::Json::JsonException);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Books::Testing
