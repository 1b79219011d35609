// The quest delivery: payment, local progress and reward, the server's answer adopted only by the last
// delivery to finish, and the HUD held for the animations and released however a delivery ends.
#include "platform/json/JsonBinding.h"
#include "platform/tasks/CancellationToken.h"
#include "tests/quests/quest/QuestTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Quest::Testing {
namespace {

using Balance::CurrencyType;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

// The active book starts at 4 of 10, so a test can tell an untouched book (still 4) from one an
// answer has moved.
constexpr const char* Meadow = R"([{"id":"meadow","maxProgress":10,"progress":4},{"id":"harbour","maxProgress":5}])";

// A quest list whose only quest has this id: the mark of the answer it came in.
std::shared_ptr<FakeResult> Answer(int markId, std::shared_ptr<Books::Book> book = nullptr) {
    auto result = std::make_shared<FakeResult>();
    // Mark 101 gives the list `[{"id":101}]`. The tests keep marks well away from the ids they set
    // up, so the ids in the model tell which list is in force.
    result->quests = ReadQuests("[{\"id\":" + std::to_string(markId) + "}]");
    result->book = std::move(book);
    return result;
}

// Keeps the model's order, so comparing with {1, 2} checks the order of the quests as well as
// which ones are there.
std::vector<int> Ids(const QuestModel& model) {
    std::vector<int> ids;
    const auto quests = model.Quests();
    for (const auto& quest : *quests) {
        ids.push_back(quest->Id());
    }
    return ids;
}

// Completion handlers that wait for the test, per quest id.
class Animations {
public:
    // The handlers keep `this` and a reference to `calls`, so the object must stay where it is and
    // `calls` must outlive it.
    explicit Animations(QuestService& service, std::vector<std::string>& calls) {
        _subscriptions.push_back(service.QuestCompletedAsync.Subscribe(
            [this, &calls](std::shared_ptr<const IQuest> quest, CancellationToken) {
                calls.push_back("completed " + std::to_string(quest->Id()));
                // The map makes the source on first use, so it does not matter whether the test or
                // the event asks for a quest's source first. The delivery waits on this task until
                // the test ends it.
                return completions[quest->Id()].Task();
            }));
        _subscriptions.push_back(
            service.QuestRewardedAsync.Subscribe([this, &calls](std::shared_ptr<const IQuest> quest, CancellationToken) {
                calls.push_back("rewarded " + std::to_string(quest->Id()));
                return rewards[quest->Id()].Task();
            }));
        // The book's progress is only noted and ends at once, so it adds to the order of calls
        // without holding a delivery up.
        _subscriptions.push_back(
            service.QuestParentProgressedAsync.Subscribe([&calls](std::shared_ptr<const Quest> quest, CancellationToken) {
                calls.push_back("parent " + std::to_string(quest->Id()));
                return Platform::Tasks::CompletedTask();
            }));
    }
    // Ends both animations of a quest, the completion first. The Try form accepts a source that a
    // test has already ended by hand.
    void Finish(int questId) {
        completions[questId].TrySetResult();
        rewards[questId].TrySetResult();
    }

    std::map<int, TaskCompletionSource<>> completions;
    std::map<int, TaskCompletionSource<>> rewards;

private:
    // Declared after the maps so that it is destroyed before them: the handlers reach into both
    // maps for as long as they are subscribed.
    std::vector<Platform::Core::Subscription> _subscriptions;
};

TEST_F(QuestServiceTest, TheLastMissingItemCompletesTheQuestAndTheHudShowsTheRewardOnlyAfterItsFlight) {
    Shelf(Meadow, "meadow");
    Board({"flower_2", "stone_1"});
    // The goal stands at 1 of 2, so one flower completes the quest within this delivery. The 5
    // hard currency comes on top of the fixture's starting 10.
    service->UpdateData(ReadQuests(R"([{"id":1,"parentId":"meadow","parentProgress":2,
        "goals":[{"id":"flower_2","count":2,"progress":1}],
        "reward":{"currency":[{"type":"hard","value":5}],"items":[{"id":"stone_1","count":1}]}}])"));
    Animations animations(*service, calls);
    auto progressed = model->QuestProgressed.Subscribe([this](const auto&) { calls.push_back("progressed"); });

    auto delivery = Deliver(1, 0, "flower_2");
    // No source has been set yet, so all five calls come from the stretch before the delivery's
    // first wait. Both animations are started in that stretch and run side by side; neither waits
    // for the other to end.
    EXPECT_EQ(calls, (std::vector<std::string>{"hud held", "progressed", "reward collected", "completed 1", "rewarded 1"}));
    EXPECT_EQ((*mergeModel->Field())[0], nullptr) << "the item paid";
    ASSERT_EQ(network->requests.size(), 1u);
    EXPECT_EQ(network->requests[0].QuestId, 1);
    EXPECT_EQ(network->requests[0].CellIndex, 0);
    EXPECT_EQ(network->requests[0].ItemId, "flower_2");
    ASSERT_EQ(rewards->rewards.size(), 1u);
    // Counts the deliveries in flight, and this one still waits for its two animations.
    EXPECT_EQ(service->ProgressQuestCount(), 1);

    auto* hudHard = container.Resolve<Hud::HudModel>().get();
    // The HUD's model keeps its own value per currency, apart from the balance. A null state means
    // nothing has been written to it so far.
    EXPECT_EQ(hudHard->GetState(CurrencyType::Hard), nullptr) << "nothing reaches the HUD during the flight";
    animations.rewards[1].SetResult();
    ASSERT_NE(hudHard->GetState(CurrencyType::Hard), nullptr);
    // The fake reward service only records the reward and adds nothing to the balance, so 15 is
    // the starting 10 plus the 5 of the reward.
    EXPECT_EQ(hudHard->GetState(CurrencyType::Hard)->Value(), 15) << "the balance after the reward, computed up front";
    EXPECT_EQ(hud->holds, 1) << "the completion still plays";

    // The flight has ended already, so this is the last thing the delivery waits for. It then
    // reports the book's progress and releases the HUD, in that order.
    animations.completions[1].SetResult();
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    EXPECT_EQ(calls.back(), "hud released");
    EXPECT_EQ(calls[calls.size() - 2], "parent 1");
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(service->ProgressQuestCount(), 0);
}

// The handlers for the reward and the book are subscribed as before. Without a reward nothing is
// collected, and with a parent progress of 0 no parent call appears, yet both the completed and
// the rewarded event are still raised and waited for.
TEST_F(QuestServiceTest, AQuestWithoutRewardOrBookProgressWaitsForNoneOfThem) {
    Board({"flower_2"});
    service->UpdateData(ReadQuests(R"([{"id":1,"parentProgress":0,"goals":[{"id":"flower_2","count":1}]}])"));
    Animations animations(*service, calls);
    auto delivery = Deliver(1, 0, "flower_2");
    animations.Finish(1);
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    EXPECT_TRUE(rewards->rewards.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"hud held", "completed 1", "rewarded 1", "hud released"}));
}

// Deliveries overlap while their animations play; the server's answers arrive in between. Steps:
// "deliver N" (quest N, the item on cell N), "answer N M" (the answer to delivery N, marked M; 0 for
// nothing), "finish N" (its animations end). `adopted` is the mark of the list in the end (0: the first list
// stayed).
TEST_F(QuestServiceTest, OnlyTheLastDeliveryToFinishAdoptsTheLatestAnswer) {
    struct Case {
        const char* name;
        std::vector<const char*> steps;
        int adopted;
    };
    // In the second case 101 is stored, 102 takes its place, finishing 2 leaves delivery 1 in
    // flight, and finishing 1 adopts 102. In the third, 101 is stored while delivery 1 runs and is
    // dropped when delivery 2 starts, so nothing is left to adopt.
    const Case cases[] = {
        {"an answer waits for the other delivery", {"deliver 1", "deliver 2", "answer 1 101", "finish 1", "finish 2"}, 101},
        {"a later answer replaces an earlier", {"deliver 1", "deliver 2", "answer 1 101", "answer 2 102", "finish 2", "finish 1"}, 102},
        {"a starting delivery drops an answer", {"deliver 1", "answer 1 101", "deliver 2", "finish 1", "finish 2"}, 0},
        {"an answer after all finished is adopted at once", {"deliver 1", "finish 1", "answer 1 101"}, 101},
        {"an answer of nothing replaces a stored one", {"deliver 1", "deliver 2", "answer 1 101", "answer 2 0", "finish 1", "finish 2"}, 0},
    };
    for (const auto& c : cases) {
        // The empty cell 0 makes the cell number equal the quest id, which lets a step name both
        // with one number. The board and the quests are set up anew for each case because the
        // deliveries use up the items and meet the goals.
        Board({"", "flower_2", "stone_1"});
        service->UpdateData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_2","count":1}]},
                                            {"id":2,"goals":[{"id":"stone_1","count":1}]}])"));
        // Without this the callbacks of the case before would stay in front, and the index `quest
        // - 1` would reach one of them.
        network->callbacks.clear();
        // New sources for each case: those of the case before are already ended and would let a
        // delivery run straight through.
        Animations animations(*service, calls);
        std::vector<Task<>> deliveries;
        for (const char* step : c.steps) {
            std::istringstream words(step);
            std::string verb;
            int quest = 0;
            int mark = 0;
            // "finish 1" has no third word, so `mark` stays 0; only an "answer" step uses it.
            words >> verb >> quest >> mark;
            if (verb == "deliver") {
                deliveries.push_back(Deliver(quest, quest, quest == 1 ? "flower_2" : "stone_1"));
            } else if (verb == "answer") {
                // Callbacks are stored in the order of the deliveries, so this index holds only
                // while quest 1 is delivered before quest 2. An answer placed ahead of its
                // delivery throws from `at`. Mark 0 passes a null result.
                network->callbacks.at(static_cast<std::size_t>(quest - 1))(mark ? Answer(mark) : nullptr);
            } else {
                animations.Finish(quest);
            }
        }
        for (const auto& delivery : deliveries) {
            EXPECT_TRUE(delivery.IsCompletedSuccessfully()) << c.name;
        }
        // The first list is still in force when nothing was adopted, and that list holds quests 1
        // and 2.
        const std::vector<int> expected = c.adopted ? std::vector<int>{c.adopted} : std::vector<int>{1, 2};
        EXPECT_EQ(Ids(*model), expected) << c.name;
        EXPECT_EQ(hud->holds, 0) << c.name;
        // An adopted answer must not stay stored, or the end of some later delivery would bring it
        // back.
        EXPECT_FALSE(service->HasStoredResult()) << c.name;
    }
}

TEST_F(QuestServiceTest, AFailedOrCancelledAnimationStillReleasesTheHudAndAdoptsTheAnswer) {
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const auto& c : {Case{"a failing reward flight", false}, Case{"a cancelled delivery", true}}) {
        Board({"flower_2"});
        service->UpdateData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_2","count":1}]}])"));
        network->callbacks.clear();
        Animations animations(*service, calls);
        CancellationTokenSource cancel;
        auto delivery = Deliver(1, 0, "flower_2", cancel.Token());
        // The answer comes while the animations play, so it is stored, and the delivery can adopt
        // it only in the steps it takes on its way out.
        network->callbacks.at(0)(Answer(101));
        // The completion ends well, which leaves the reward flight as the one thing that goes
        // wrong.
        animations.completions[1].SetResult();
        if (c.cancel) {
            // Cancels the flight's own task; the delivery's token is left alone. The delivery
            // takes over the state of the task it waited for, cancelled here and faulted in the
            // other case.
            animations.rewards[1].TrySetCanceled();
        } else {
            animations.rewards[1].TrySetException(std::make_exception_ptr(std::runtime_error("no trail")));
        }
        EXPECT_TRUE(c.cancel ? delivery.IsCanceled() : delivery.IsFaulted()) << c.name;
        EXPECT_EQ(hud->holds, 0) << c.name;
        EXPECT_EQ(service->ProgressQuestCount(), 0) << c.name;
        EXPECT_EQ(Ids(*model), std::vector<int>{101}) << c.name;
    }
}

TEST_F(QuestServiceTest, ARefusedDeliveryChangesNothing) {
    struct Case {
        const char* name;
        int quest;
        int cell;
        const char* item;
    };
    // All cases run on one setup with no reset in between. That is possible because a refusal
    // leaves the board, the goals and the call list as they were, and a change made by one case
    // would show in those after it.
    const Case cases[] = {
        {"another item on the cell", 1, 1, "flower_2"},
        {"a locked item", 1, 2, "flower_2"},
        {"an empty cell", 1, 3, "flower_2"},
        {"an unknown quest", 9, 0, "flower_2"},
        {"an item the quest does not want", 1, 1, "stone_1"},
        {"a goal already met", 2, 0, "flower_2"},
    };
    Board({"flower_2", "stone_1"});
    // `Board` places items without a modifier, so the locked one is put on cell 2 by hand.
    auto locked = std::make_shared<Merge::ItemState>();
    locked->SetId("flower_2");
    locked->SetModifier(Merge::ItemModifier::Locked);
    mergeModel->SetFieldCell(2, locked, false);
    service->UpdateData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_2","count":1}]},
                                        {"id":2,"goals":[{"id":"flower_2","count":1,"progress":1}]}])"));
    for (const auto& c : cases) {
        auto delivery = Deliver(c.quest, c.cell, c.item);
        // A refusal ends as a completed task, so a caller cannot tell it from a delivery by the
        // task's state.
        EXPECT_TRUE(delivery.IsCompletedSuccessfully()) << c.name;
        EXPECT_TRUE(calls.empty()) << c.name << ": no hold";
        EXPECT_TRUE(network->requests.empty()) << c.name;
        EXPECT_EQ(QuestOf(1)->GoalRecords()[0]->Progress(), 0) << c.name;
    }
    // The message names the quest, the item and the cell, so each of these texts fits one case of
    // the table and must appear once.
    EXPECT_EQ(log.Count("Failed to progress quest 1 with item flower_2 from cell 1"), 1);
    EXPECT_EQ(log.Count("Failed to progress quest 2 with item flower_2 from cell 0"), 1);
    EXPECT_NE((*mergeModel->Field())[0], nullptr) << "the item stays";
    EXPECT_NE((*mergeModel->Field())[2], nullptr);
}

TEST_F(QuestServiceTest, AnAnswerMovesOnlyTheActiveBookAndKeepsTheQuestsWhenItHasNone) {
    Shelf(Meadow, "meadow");
    service->UpdateData(ReadQuests(R"([{"id":1}])"));
    // No delivery is in flight, so the result is adopted within the call. The book in it is not
    // the active one: the active book keeps its 4 while the quests of the same answer are still
    // taken.
    service->HandleProgressQuest(Answer(101, std::make_shared<Books::Book>("harbour", 5, 3)));
    EXPECT_EQ(books->ActiveBook()->Progress(), 4) << "another book's progress";
    EXPECT_EQ(Ids(*model), std::vector<int>{101});

    // `quests` has no value here, which is not the same as an empty list: the quests stay, while
    // the book moves from 4 to 6.
    auto withoutList = std::make_shared<FakeResult>();
    withoutList->book = std::make_shared<Books::Book>("meadow", 10, 6);
    service->HandleProgressQuest(withoutList);
    EXPECT_EQ(books->ActiveBook()->Progress(), 6);
    EXPECT_EQ(Ids(*model), std::vector<int>{101});
    EXPECT_TRUE(log.Contains("holds no quest list"));

    auto twice = Answer(101);
    // Replaces the list that `Answer` made. A repeated id refuses the whole list, and the refused
    // answer is not kept for later either.
    twice->quests = ReadQuests(R"([{"id":5},{"id":5}])");
    service->HandleProgressQuest(twice);
    EXPECT_EQ(Ids(*model), std::vector<int>{101}) << "a list with one id twice";
    EXPECT_FALSE(service->HasStoredResult());
}

TEST_F(QuestServiceTest, GoalsAreReportedWhenTheBoardGainsOrLosesTheirLastItem) {
    Board({"flower_2", "stone_1"});
    // Three flowers are wanted, so the single one delivered below takes quest 1 to 1 of 3. It does
    // not complete, and its delivery has no animation to wait for.
    service->UpdateData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_2","count":3}]},
                                        {"id":2,"goals":[{"id":"stone_1","count":1}]}])"));
    Animations animations(*service, calls);
    // Drops whatever the setup reported, so the list below holds only what the deliveries and the
    // later board changes cause.
    analytics->events.clear();

    // The quest 2 delivery completes and stays in flight while its animations play.
    auto inFlight = Deliver(2, 1, "stone_1");
    auto delivered = Deliver(1, 0, "flower_2");
    EXPECT_TRUE(delivered.IsCompletedSuccessfully());
    // The first flower takes the board from none to one and is reported with count 1; the second
    // changes nothing about whether the goal has an item.
    for (const std::int32_t cell : {5, 6}) {
        auto flower = std::make_shared<Merge::ItemState>();
        flower->SetId("flower_2");
        mergeModel->SetFieldCell(cell, flower, true);
    }
    animations.Finish(2);
    // One flower is left after this, so there is no event. Clearing cell 6 takes the last one and
    // gives the loss with count 0.
    mergeModel->SetFieldCell(5, nullptr, true);
    mergeModel->SetFieldCell(6, nullptr, true);

    std::vector<std::string> goals;
    for (const auto& [name, properties] : analytics->events) {
        if (name == "GoalAchieved" || name == "GoalLost") {
            goals.push_back(name + " " + properties.at("Item").ToText() + " " + properties.at("Count").ToText());
        }
    }
    EXPECT_EQ(goals, (std::vector<std::string>{"GoalLost stone_1 0", "GoalAchieved flower_2 1", "GoalLost flower_2 0"}))
        << "a delivery's own payment comes before it is in flight; quest 1's payment, made while quest 2's "
           "delivery was in flight, is no loss";
    EXPECT_TRUE(analytics->Stats().contains("Quests"));
}

TEST_F(QuestServiceTest, ProgressNeedsABookOrAGoalAboveZero) {
    EXPECT_FALSE(service->HasAnyProgress()) << "no books, no quests";
    Shelf(R"([{"id":"meadow","maxProgress":3}])", "meadow");
    service->UpdateData(ReadQuests(R"([{"id":1,"goals":[{"id":"flower_2","count":2}]}])"));
    EXPECT_FALSE(service->HasAnyProgress());
    // Moves the goal from 0 to 1 of 2: a goal need not be met to count as progress.
    QuestOf(1)->UpdateState("flower_2", 1);
    EXPECT_TRUE(service->HasAnyProgress());
    // The empty list takes away the quest that had progress, so the answer below can only come
    // from the book.
    service->UpdateData(ReadQuests("[]"));
    books->UpdateBookState(1);
    EXPECT_TRUE(service->HasAnyProgress());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Quest::Testing
