// The quest records as they are read, and the model that holds the active book's quests.
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "quests/quest/QuestModel.h"
#include "tests/quests/quest/QuestTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest::Testing {
namespace {

// Completion asks whether any goal is still short of its count, so an empty goal list and a count
// of 0 both pass. An item is a candidate while a goal for it is short: 1 of 2 still wants the
// flower. In the mixed row flower_1 stands at 1 of 1 and is refused, although stone_1 at 0 of 1
// keeps the quest open.
TEST(QuestRecordTest, CompletionAndCandidatesFollowTheGoals) {
    struct Case {
        const char* name;
        const char* goals;
        bool completed;
        bool wantsFlower;
    };
    const Case cases[] = {
        {"no goals", "[]", true, false},
        {"a goal of count 0", R"([{"id":"flower_1","count":0}])", true, false},
        {"an open goal", R"([{"id":"flower_1","count":2,"progress":1}])", false, true},
        {"a met goal beside an open one", R"([{"id":"flower_1","count":1,"progress":1},{"id":"stone_1","count":1}])",
         false, false},
        {"progress past the count", R"([{"id":"flower_1","count":1,"progress":3}])", true, false},
    };
    for (const auto& c : cases) {
        const auto quest = Platform::Json::Deserialize<Quest>(std::string(R"({"id":1,"goals":)") + c.goals + "}");
        EXPECT_EQ(quest.IsCompleted(), c.completed) << c.name;
        EXPECT_EQ(quest.IsCandidate("flower_1"), c.wantsFlower) << c.name;
    }
}

TEST(QuestRecordTest, TwoGoalsForOneItemFailTheReadAndAMissingGoalIsLogged) {
    // The two goals differ in count, 1 and 2, yet share an id; goals are addressed by item id, so
    // the read refuses them instead of picking one.
    EXPECT_THROW(ReadQuests(R"([{"id":1,"goals":[{"id":"a","count":1},{"id":"a","count":2}]}])"),
                 Platform::Json::JsonException);

    Platform::Testing::LogCapture log;
    auto quest = Platform::Json::Deserialize<Quest>(R"({"id":1,"goals":[{"id":"a","count":2}]})");
    EXPECT_FALSE(quest.UpdateState("b", 1));
    EXPECT_TRUE(log.Contains("Failed to get goal: b"));
    EXPECT_TRUE(quest.UpdateState("a", 1));
    // The argument is the new progress, not an amount to add: a second 1 leaves the goal at 1 of 2
    // and returns false, where adding would have reached 2.
    EXPECT_FALSE(quest.UpdateState("a", 1)) << "unchanged";
}

class QuestModelTest : public ::testing::Test {
protected:
    QuestModelTest() {
        subscriptions.push_back(model.DataChanged.Subscribe([this] { events.push_back("data"); }));
        subscriptions.push_back(model.QuestProgressed.Subscribe(
            [this](const std::shared_ptr<const IQuest>& quest) { events.push_back("progressed " + std::to_string(quest->Id())); }));
        // Subscribed last, yet the board hears first.
        subscriptions.push_back(model.ItemApplicationStateChanged.Subscribe([this] { events.push_back("items"); }));
    }

    Platform::Testing::LogCapture log;
    QuestModel model;
    std::vector<std::string> events;
    // Declared after the model and the events, so the subscriptions are destroyed first, while
    // what their handlers write to still exists.
    std::vector<Platform::Core::Subscription> subscriptions;
};

TEST_F(QuestModelTest, TheBoardHearsOfEveryChangeBeforeAnyoneElse) {
    EXPECT_FALSE(model.Exists());
    EXPECT_FALSE(model.Quests().has_value());

    model.SetData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_1","count":2}]}])"));
    // The goal was read without progress, so it stands at 0 and this update changes nothing. The
    // next one moves it to 1 of 2 and raises the item change before the quest's own event.
    model.UpdateQuestState(1, "flower_1", 0);
    model.UpdateQuestState(1, "flower_1", 1);
    model.UpdateQuestState(7, "flower_1", 1);
    EXPECT_EQ(events, (std::vector<std::string>{"items", "data", "items", "progressed 1"}))
        << "the current progress and an unknown quest raise nothing";
    EXPECT_TRUE(log.Contains("Failed to get quest: 7"));
    EXPECT_TRUE(model.Exists());
}

TEST_F(QuestModelTest, ApplicableItemsListEveryGoalOnceWhileOnlyOpenGoalsAreCandidates) {
    model.SetData(ReadQuests(R"([
        {"id":1,"goals":[{"id":"flower_1","count":1,"progress":1},{"id":"stone_1","count":2}]},
        {"id":2,"goals":[{"id":"stone_1","count":1},{"id":"tea_1","count":0}]}])"));
    // stone_1 is wanted by both quests but listed once; flower_1 is met and tea_1 needs none, and
    // both are still listed.
    EXPECT_EQ(model.GetAllApplicableItems(), (std::vector<std::string>{"flower_1", "stone_1", "tea_1"}));
    EXPECT_FALSE(model.IsApplicable("flower_1")) << "its only goal is met";
    EXPECT_FALSE(model.IsCandidate("tea_1")) << "a goal of count 0";
    EXPECT_TRUE(model.IsCandidate("stone_1"));
}

TEST_F(QuestModelTest, AListThatCannotBeKeyedLeavesTheCurrentOne) {
    model.SetData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_1","count":1}]}])"));
    // Drops the events of the successful load, so that an empty list below proves the two failed
    // loads announced nothing.
    events.clear();
    EXPECT_THROW(model.SetData(ReadQuests(R"([{"id":2},{"id":2}])")), Platform::Core::InvalidOperationException);
    EXPECT_THROW(model.SetData(QuestList{nullptr}), Platform::Core::InvalidOperationException);
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(model.Quests()->size(), 1u);
    std::shared_ptr<Quest> kept;
    EXPECT_TRUE(model.TryGetQuest(1, kept));
    // Quest 2 must not be left behind by the load that failed on its second copy.
    EXPECT_FALSE(model.TryGetQuest(2, kept));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Quest::Testing
