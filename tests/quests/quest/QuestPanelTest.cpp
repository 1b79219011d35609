// The quest panel on the board screen: its cards follow the quest list, show the goals against the board
// and the reward, take the board items dropped on them, play the completion and the reward, and punch the
// card the hints name.
#include "economy/merge/ItemGroupViews.h"
#include "quests/tutorial/GoalViewLookup.h"
#include "tests/quests/quest/QuestPanelTestSupport.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Quest::Testing {
namespace {

using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationTokenSource;

// Three quests: one item; an open and a met goal with a book's progress and a reward in two entries of
// one currency; a quest of two currencies.
constexpr const char* ThreeQuests = R"([
  {"id": 1, "goals": [{"id": "wood_2", "count": 1}], "reward": {"currency": [{"type": "hard", "value": 5}]}},
  {"id": 2, "parentProgress": 2, "goals": [{"id": "stone_1", "count": 3, "progress": 1}, {"id": "wood_1", "count": 1}],
   "reward": {"currency": [{"type": "dust", "value": 20}, {"type": "dust", "value": 30}]}},
  {"id": 3, "goals": [{"id": "coffee", "count": 2}, {"id": "wood_3", "count": 1}],
   "reward": {"currency": [{"type": "dust", "value": 20}, {"type": "hard", "value": 5}]}}])";

// Starts a board of 3 x 2, cells 0 to 5, and then the panel, with no quests yet. The board has to
// come first because the helpers that place items and find cells on the screen work on what
// StartBoard sets up. Tests deliver either by a real drag through the input or by calling the
// panel's drop handler directly.
class QuestPanelViewTest : public QuestPanelTest {
protected:
    QuestPanelViewTest() {
        StartBoard(3, 2);
        panel = &BuildPanel();
    }

    // The index counts the cards shown at the moment of the call, so it is a position in the
    // current quest list and not a quest id; past the last shown card, at() throws.
    QuestView& Card(std::size_t index) const { return *Cards(*panel).at(index); }
    std::shared_ptr<Quest> QuestOf(std::int32_t id) const {
        std::shared_ptr<Quest> quest;
        questModel->TryGetQuest(id, quest);
        return quest;
    }
    // Steps frames until `done`, at most `seconds` of them, calling `each` after every frame.
    template <class Done, class Each>
    bool Run(Done done, Each each, double seconds = 3.0) {
        // Counts 60 frames to the second, so the default of 3 seconds allows 180. The condition is
        // tested before each step, so one that already holds costs no frame and `each` is not
        // called; the test after the loop catches one met by the last frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) {
                return true;
            }
            Step();
            each();
        }
        return done();
    }
    // The states the card's two animators enter from now on, their idle states left out.
    struct StateJournal {
        std::vector<std::string> states;
        std::vector<Platform::Core::Subscription> subscriptions;
    };
    // The handlers keep a pointer to the states vector inside the journal, so the journal lives on
    // the heap and keeps its address when it is returned. Both animators write to the one list,
    // which therefore also shows the order between them. The caller must hold the journal for as
    // long as it wants states recorded.
    static std::unique_ptr<StateJournal> StatesOf(QuestView& card) {
        auto journal = std::make_unique<StateJournal>();
        for (auto* animator : {card.Animator.Get(), card.AnimatorDisappear.Get()}) {
            journal->subscriptions.push_back(
                animator->StateEntered.Subscribe([states = &journal->states](const Platform::Anim::AnimatorStateInfo& info) {
                    if (info.Name != "Idle") {
                        states->push_back(info.Name);
                    }
                }));
        }
        return journal;
    }
    // The card's button's scale.
    static Vector3 ButtonScale(const QuestView& card) { return card.Button->GetTransform().LocalScale(); }

    // Points at the instance made from the panel's template, not at the template. It does not own
    // the panel and must not be used once a test has destroyed the panel's object.
    QuestPanelView* panel = nullptr;
};

TEST_F(QuestPanelViewTest, TheCardsFollowEachQuestListInItsOrderAndAreReused) {
    EXPECT_TRUE(Cards(*panel).empty()) << "no list yet";

    SetQuests(ThreeQuests);
    auto cards = Cards(*panel);
    ASSERT_EQ(cards.size(), 3u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->Quest()->Id(), static_cast<std::int32_t>(i) + 1);
        if (i > 0) {
            // Position is compared as well as list order, because the layout places the cards
            // apart from the order in which the panel holds them.
            EXPECT_GT(OnScreen(*cards[i]).x, OnScreen(*cards[i - 1]).x) << "a row in the list's order";
        }
    }
    ASSERT_EQ(Goals(*cards[0]).size(), 1u);
    EXPECT_EQ(Goals(*cards[0])[0]->GetTransform().LocalScale(), Vector3(1.3f, 1.3f, 1.f)) << "a lone goal is larger";
    ASSERT_EQ(Goals(*cards[1]).size(), 2u);
    EXPECT_EQ(Goals(*cards[1])[1]->Goal()->Id(), "wood_1");

    SetQuests(R"([{"id": 7, "goals": [{"id": "wood_1", "count": 1}, {"id": "wood_2", "count": 1}]}])");
    const auto next = Cards(*panel);
    ASSERT_EQ(next.size(), 1u);
    // Compares addresses: the same card object has to be given the new quest, not a fresh card
    // that happens to look alike.
    EXPECT_EQ(next[0], cards[0]) << "the first card shows the next list's first quest";
    EXPECT_EQ(next[0]->Quest()->Id(), 7);
    ASSERT_EQ(Goals(*next[0]).size(), 2u);
    // This goal view was scaled to 1.3 while it stood alone on the card, so reuse beside a second
    // goal has to put its scale back to 1.
    EXPECT_EQ(Goals(*next[0])[0]->GetTransform().LocalScale(), Vector3::One());

    SetQuests("[]");
    EXPECT_TRUE(Cards(*panel).empty());
}

TEST_F(QuestPanelViewTest, ACardTakesTouchesExactlyWhileItsQuestIsOpen) {
    SetQuests(R"([{"id": 1, "goals": [{"id": "wood_2", "count": 1, "progress": 1}]},
                  {"id": 2, "goals": [{"id": "wood_2", "count": 1}]}])");
    EXPECT_FALSE(Card(0).Button->Interactable()) << "met from the start";
    EXPECT_TRUE(Card(1).Button->Interactable());

    // The open card completes, then the next list puts an open quest on both cards.
    Place(0, "wood_2");
    // Calls the drop handler with the card, the item and the cell it comes from, skipping the
    // drag. The goal goes from 0 to 1 of 1, and the button must be off on return, before another
    // frame runs.
    panel->OnQuestGoalDropped(Card(1), "wood_2", 0);
    EXPECT_FALSE(Card(1).Button->Interactable());
    // Both buttons are off by now, the first since its quest was shown and the second since the
    // delivery, so both have to be turned on again for the new quests.
    SetQuests(R"([{"id": 3, "goals": [{"id": "stone_1", "count": 1}]}, {"id": 4, "goals": [{"id": "stone_1", "count": 1}]}])");
    EXPECT_TRUE(Card(0).Button->Interactable());
    EXPECT_TRUE(Card(1).Button->Interactable());
}

TEST_F(QuestPanelViewTest, AGoalCountsWhatIsDeliveredAndWhatStandsUnlockedOnTheBoard) {
    SetQuests(ThreeQuests);
    const auto goals = Goals(Card(1));
    auto& stones = *goals[0];
    auto& wood = *goals[1];
    // Gives "-" for a hidden counter, so that one comparison covers both the text and whether it
    // is shown.
    const auto counter = [](const GoalView& goal) {
        return goal.TextCount->GetGameObject().ActiveSelf() ? goal.TextCount->Value : std::string("-");
    };
    const auto checked = [](const GoalView& goal) { return goal.LayerCheckmark->ActiveSelf(); };

    EXPECT_EQ(counter(stones), "1/3");
    EXPECT_FALSE(checked(stones));
    EXPECT_EQ(counter(wood), "-") << "a goal of one never counts";
    EXPECT_FALSE(checked(wood));
    EXPECT_EQ(wood.Icon->Material, "Incomplete");

    Place(0, "stone_1");
    EXPECT_EQ(counter(stones), "1/3") << "one delivered and one on the board are not three";
    // Delivered and on hand now make 1 + 2 = 3, which meets the count, so the counter gives way to
    // the checkmark. The counter's own number is what was delivered, which is why it read 1/3 and
    // not 2/3 with one stone on the board.
    Place(1, "stone_1");
    EXPECT_EQ(counter(stones), "-");
    ASSERT_TRUE(checked(stones));
    auto* skeleton = stones.LayerCheckmark->GetComponent<Platform::Anim::SkeletonGraphic>();
    const auto popped = skeleton->AnimationState()->GetCurrent(0);
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->Animation()->Name, GoalView::CheckmarkAnimation);
    Place(2, "stone_1");
    // A third stone raises the sum to 4 and the goal is still met. The same track entry must still
    // be playing, since starting the animation again would put a new entry on the track.
    EXPECT_EQ(skeleton->AnimationState()->GetCurrent(0), popped) << "the checkmark pops once";

    Place(3, "wood_1", Merge::ItemModifier::Locked);
    EXPECT_FALSE(checked(wood)) << "a locked item is not on hand";
    Place(4, "wood_1");
    EXPECT_TRUE(checked(wood));
    // The two signs follow different sums: the checkmark counts delivered and unlocked board items
    // together, the icon's material just the delivered ones.
    EXPECT_EQ(wood.Icon->Material, "Incomplete") << "on the board is not delivered";

    // Emptying two of the three stone cells leaves 1 delivered + 1 on the board = 2 of 3, so the
    // checkmark has to go and the counter to return.
    model->SetFieldCell(1, nullptr, true);
    model->SetFieldCell(2, nullptr, true);
    EXPECT_EQ(counter(stones), "1/3");
    EXPECT_FALSE(checked(stones));

    panel->OnQuestGoalDropped(Card(1), "wood_1", 4);
    EXPECT_EQ(wood.Icon->Material, "") << "delivered in full";
    EXPECT_TRUE(checked(wood));
}

TEST_F(QuestPanelViewTest, TheRewardShowsOneCurrencyAndACardReusedForAQuestWithoutOneShowsNone) {
    SetQuests(ThreeQuests);
    EXPECT_EQ(Card(0).RewardView->ValueText->Value, "5");
    // The entries of 20 and 30 are both dust and are shown as one amount.
    EXPECT_EQ(Card(1).RewardView->ValueText->Value, "50") << "entries of one currency add up";
    EXPECT_EQ(Card(1).RewardView->Icon->Sprite, hudModel->GetCurrencyIcon(Balance::CurrencyType::Dust));
    EXPECT_EQ(Card(2).RewardView->ValueText->Value, "20") << "of two currencies the first shows";
    // The third quest's second currency cannot be shown, so it is reported, and once, not again
    // with each refresh of the card.
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Quest 3 pays 2 currencies"), 1u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Card(i).RewardView->GetGameObject().ActiveSelf());
    }

    SetQuests(R"([{"id": 4, "goals": [{"id": "wood_1", "count": 1}]},
                  {"id": 5, "goals": [{"id": "wood_1", "count": 1}], "reward": {"items": [{"id": "coffee", "count": 1}]}}])");
    // Both cards showed a reward for the previous list. The first quest now has none and the
    // second pays an item but no currency; either way the view has to be hidden, or the old amount
    // would stay on the card.
    EXPECT_FALSE(Card(0).RewardView->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Card(1).RewardView->GetGameObject().ActiveSelf());
}

TEST_F(QuestPanelViewTest, ABoardItemDraggedOntoTheCardThatWantsItIsDeliveredAndAnyOtherFliesHome) {
    Place(0, "wood_2");
    Place(1, "stone_1");
    SetQuests(R"([{"id": 1, "goals": [{"id": "wood_2", "count": 2}]}, {"id": 2, "goals": [{"id": "stone_1", "count": 2}]}])");
    StepFrames(2);

    // Goes through the input from press to release, so the hit test, the card's acceptance and the
    // delivery are all covered, unlike the direct calls to the drop handler.
    input->Drag(CellOnScreen(0), OnScreen(Card(0)));
    input->Step(2);
    EXPECT_EQ(QuestOf(1)->GoalRecords()[0]->Progress(), 1);
    ASSERT_EQ(network->requests.size(), 1u);
    EXPECT_EQ(network->requests[0].QuestId, 1);
    EXPECT_EQ(network->requests[0].CellIndex, 0);
    EXPECT_EQ(network->requests[0].ItemId, "wood_2");
    EXPECT_EQ(board->payments, std::vector<std::int32_t>{0}) << "one board action takes the item";
    EXPECT_EQ((*model->Field())[0], nullptr);
    EXPECT_EQ(field->Cell(0)->ItemView(), nullptr);
    EXPECT_EQ(Goals(Card(0))[0]->TextCount->Value, "1/2");
    // The delivery stops the running hint first and then schedules the next; in the other order
    // the cancel would drop the hint just scheduled.
    EXPECT_EQ(questHints->calls, (std::vector<std::string>{"cancel", "schedule"}));
    EXPECT_NE(std::find(audio->oneShots.begin(), audio->oneShots.end(), "progress"), audio->oneShots.end());
    // The goal stands at 1 of 2, so no completion plays and the HUD has nothing to wait for.
    EXPECT_EQ(hud->holds, 0);

    // The stone is no goal of the first card: nothing is delivered and the stone flies back to its cell.
    input->Drag(CellOnScreen(1), OnScreen(Card(0)));
    auto* stone = field->Cell(1)->ItemView();
    ASSERT_NE(stone, nullptr);
    // Waits for both: the item is out of the player's hand and its flight has ended. Positions
    // read earlier would be those of an item under way.
    ASSERT_TRUE(Run([&] { return !stone->IsAnimating() && !stone->IsDragged(); }, [] {}));
    EXPECT_EQ(network->requests.size(), 1u);
    EXPECT_EQ(QuestOf(2)->GoalRecords()[0]->Progress(), 0);
    EXPECT_EQ(stone->Cell(), field->Cell(1));
    EXPECT_EQ(OnScreen(*stone), CellOnScreen(1));
    EXPECT_EQ(board->payments.size(), 1u);
}

TEST_F(QuestPanelViewTest, ACompletedQuestPlaysCompleteThenDisappearAndTheDeliveryEnds) {
    SetQuests(ThreeQuests);
    Place(0, "wood_2");
    auto& card = Card(0);
    // Listens before the drop, because the drop completes the quest and a state entered at once
    // would otherwise be missed.
    const auto journal = StatesOf(card);
    const auto& states = journal->states;
    bool lightShown = false;

    panel->OnQuestGoalDropped(card, "wood_2", 0);
    EXPECT_FALSE(card.Button->Interactable());
    EXPECT_EQ(hud->holds, 1) << "the HUD waits for the animations";
    // The hold on the HUD is released when the whole sequence is over, so it marks the end. The
    // light is sampled after every frame because it could go on and off again in between.
    ASSERT_TRUE(Run([&] { return hud->holds == 0; }, [&] { lightShown |= card.AnimationLight->GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(states, (std::vector<std::string>{QuestView::CompleteTrigger, QuestView::DisappearTrigger}));
    EXPECT_FALSE(lightShown) << "no book progress";
    EXPECT_EQ(questService->ProgressQuestCount(), 0);
    EXPECT_FALSE(card.AnimationReward->GetGameObject().ActiveSelf());
    EXPECT_TRUE(card.RewardView->GetGameObject().ActiveSelf());
    // Inactive views are counted too, so a hidden leftover copy would show up. No screen anchor
    // was set in this test, so the reward has no place to fly to.
    EXPECT_EQ(card.GetComponentsInChildren<Hud::CurrencyValueView>(true).size(), 1u) << "no dust panel, no flight";
}

TEST_F(QuestPanelViewTest, ABookProgressFliesToTheBookPanelInPlaceOfDisappearingAndTheRewardToTheDustPanel) {
    const Vector2 bookPanel{1000.f, 1850.f};
    const Vector2 dustPanel{80.f, 1850.f};
    // The anchors have to be in place before the quest completes, as they are the targets of both
    // flights.
    Anchor(ScreenLocation::ScreenLocationService::BookPanel, bookPanel);
    Anchor(ScreenLocation::ScreenLocationService::DustPanel, dustPanel);
    SetQuests(ThreeQuests);
    Place(0, "stone_1");
    Place(1, "stone_1");
    Place(2, "wood_1");
    auto& card = Card(1);
    const auto journal = StatesOf(card);
    const auto& states = journal->states;
    // The stones start at 1 of 3, so these two drops bring them to 3 of 3. The wood is still at 0
    // of 1, so the quest stays open and neither animator may leave its idle state.
    panel->OnQuestGoalDropped(card, "stone_1", 0);
    panel->OnQuestGoalDropped(card, "stone_1", 1);
    ASSERT_TRUE(states.empty());

    bool sphereShown = false;
    std::optional<Vector2> copyAt;
    std::size_t mostValues = 0;
    panel->OnQuestGoalDropped(card, "wood_1", 2);
    ASSERT_TRUE(QuestOf(2)->IsCompleted());
    // The card's own reward view is left out, so what remains is the flying copy. Its position is
    // overwritten each frame and ends as the last one seen. The largest number of views, the
    // card's own and one copy, makes 2.
    ASSERT_TRUE(Run([&] { return hud->holds == 0; },
                    [&] {
                        sphereShown |= card.AnimationSphere->GetGameObject().ActiveSelf();
                        const auto values = card.GetComponentsInChildren<Hud::CurrencyValueView>(true);
                        mostValues = std::max(mostValues, values.size());
                        for (auto* value : values) {
                            if (value != card.RewardView.Get()) {
                                copyAt = OnScreen(*value);
                            }
                        }
                    }));
    EXPECT_EQ(states, std::vector<std::string>{QuestView::CompleteTrigger}) << "it stays for the book's progress";
    EXPECT_TRUE(sphereShown);
    EXPECT_FALSE(card.AnimationSphere->GetGameObject().ActiveSelf());
    // The sphere is hidden after the flight but keeps its position, so where it landed can still
    // be read.
    EXPECT_NEAR(OnScreen(*card.AnimationSphere).x, bookPanel.x, 0.5f) << "where the flight ended";
    EXPECT_NEAR(OnScreen(*card.AnimationSphere).y, bookPanel.y, 0.5f);
    EXPECT_EQ(mostValues, 2u) << "a copy of the reward flies";
    ASSERT_TRUE(copyAt.has_value());
    // Seen last a frame before it landed.
    EXPECT_NEAR(copyAt->x, dustPanel.x, 3.f);
    EXPECT_NEAR(copyAt->y, dustPanel.y, 3.f);
    StepFrames(2);
    EXPECT_EQ(card.GetComponentsInChildren<Hud::CurrencyValueView>(true).size(), 1u) << "the copy is gone";
    EXPECT_TRUE(card.RewardView->GetGameObject().ActiveSelf());
}

TEST_F(QuestPanelViewTest, ABoardScreenDestroyedDuringTheAnimationsLetsTheDeliveryEndAndTheHudGo) {
    Anchor(ScreenLocation::ScreenLocationService::DustPanel, {80.f, 1850.f});
    SetQuests(R"([{"id": 1, "goals": [{"id": "wood_2", "count": 1}], "reward": {"currency": [{"type": "hard", "value": 5}]}}])");
    Place(0, "wood_2");
    panel->OnQuestGoalDropped(Card(0), "wood_2", 0);
    // Three frames are about 0.05 seconds, and the completion animation takes 0.3, so the screen
    // is destroyed in the middle of it.
    StepFrames(3);
    ASSERT_EQ(hud->holds, 1);
    Platform::Engine::Destroy(panel->GetGameObject());
    StepFrames(2);
    // The delivery outlives the panel that plays its animations: its wait has to end with the
    // destroyed object, or the HUD would be held for good.
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(questService->ProgressQuestCount(), 0);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u) << "a cancelled animation is no error";
}

TEST_F(QuestPanelViewTest, AHintPunchesItsCardUntilItsTokenEndsAndANewerHintStopsTheOlderFirst) {
    SetQuests(ThreeQuests);
    const auto rest = ButtonScale(Card(0));
    CancellationTokenSource first;
    CancellationTokenSource second;
    // The first argument is the position of the card from zero, not the quest's id: 1 punches the
    // second card, which shows quest 2.
    questHints->QuestHinted.Raise(1, -1, first.Token());
    StepFrames(5);
    EXPECT_NE(ButtonScale(Card(1)), rest);
    EXPECT_TRUE(panel->IsHintPlaying());

    // The first token has not ended, so it is the new hint that stops the old punch. The scale is
    // read before another frame, which means the old punch is undone at once and cannot leave the
    // card half scaled.
    questHints->QuestHinted.Raise(0, 0, second.Token());
    EXPECT_EQ(ButtonScale(Card(1)), rest) << "the older punch ends at once";
    StepFrames(5);
    EXPECT_NE(ButtonScale(Card(0)), rest);
    // Ending the token puts the scale back within the call, without waiting for a frame.
    second.Cancel();
    EXPECT_EQ(ButtonScale(Card(0)), rest);
    EXPECT_FALSE(panel->IsHintPlaying());

    // The first token is still live here and for the next hint, so nothing plays because of the
    // index and not because of an ended token. -1 passes silently, while 5 with three cards is
    // logged as an error.
    questHints->QuestHinted.Raise(-1, -1, first.Token());
    EXPECT_FALSE(panel->IsHintPlaying()) << "no quest hinted";
    questHints->QuestHinted.Raise(5, -1, first.Token());
    StepFrames(1);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "No quest card to hint for quest 5"), 1u);
    EXPECT_FALSE(panel->IsHintPlaying());
}

TEST_F(QuestPanelViewTest, AGoalsHintShowsItsLayerAndPunchesTheIconThenPutsBothBack) {
    SetQuests(ThreeQuests);
    auto& goal = *Goals(Card(1))[0];
    const auto scale = goal.Icon->GetTransform().LocalScale();
    // Calls the goal view directly, without the hint service. The layer has to be on as soon as
    // the call returns; the icon's punch needs frames to show.
    auto hint = goal.PlayHintAnimationAsync(true, {});
    EXPECT_TRUE(goal.HintAnimationLayer->ActiveSelf());
    StepFrames(3);
    EXPECT_NE(goal.Icon->GetTransform().LocalScale(), scale);
    // The layer, the effect and the icon's scale are checked after the task has completed, since
    // putting them back is part of what it promises.
    ASSERT_TRUE(Run([&] { return hint.IsCompleted(); }, [] {}));
    EXPECT_FALSE(goal.HintAnimationLayer->ActiveSelf());
    EXPECT_FALSE(goal.HintAnimation->GetGameObject().ActiveSelf());
    EXPECT_EQ(goal.Icon->GetTransform().LocalScale(), scale);
}

TEST_F(QuestPanelViewTest, ATappedCardOpensTheChainOfItsFirstOpenGoal) {
    SetQuests(ThreeQuests);
    // The dialog service in the fixture records what it was asked to show, along with a callback
    // that fills the dialog. Running the callback on a fresh dialog lets the test read the data
    // the panel would have passed.
    const auto opened = [&](std::size_t index) {
        auto& dialog =
            instantiator->InstantiateComponent<Merge::ItemGroupDialogView>(Platform::Engine::GameObject::Create("Dialog"));
        dialogs->shown.at(index).prepare(dialog);
        return dialog.DialogData();
    };
    input->Click(OnScreen(Card(1)));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_NE(dialogs->shown[0].viewType.find("ItemGroupDialogView"), std::string::npos);
    EXPECT_FALSE(dialogs->shown[0].placement.IsQueued);
    EXPECT_FALSE(dialogs->shown[0].placement.IsOverlay);
    EXPECT_EQ(opened(0).Mode, Merge::ItemGroupDialogMode::GoalInfo);
    // The stones stand at 1 of 3 and come first, so their chain is opened although the wood is
    // open too.
    EXPECT_EQ(opened(0).ItemId, "stone_1");

    SetQuests(R"([{"id": 4, "goals": [{"id": "wood_1", "count": 1, "progress": 1}]}])");
    // Calls the handler directly, because the card of a completed quest has its button off and a
    // click would not reach it.
    panel->OnQuestClicked(Card(0).Quest());
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(opened(1).ItemId, "") << "every goal is met";
}

TEST_F(QuestPanelViewTest, TheFirstGoalViewIsTheFirstCardsFirstGoalAfterCardsWithoutGoals) {
    EXPECT_EQ(panel->FirstGoalView(), nullptr);
    SetQuests(ThreeQuests);
    EXPECT_EQ(panel->FirstGoalView(), Goals(Card(0))[0]);
    // The static search needs no panel passed in and must come to the same goal view as the panel
    // itself.
    EXPECT_EQ(QuestPanelView::FindFirstGoalView(), Goals(Card(0))[0]);
    SetQuests(R"([{"id": 4, "goals": []}, {"id": 5, "goals": [{"id": "coffee", "count": 1}, {"id": "wood_1", "count": 1}]}])");
    // The first card is shown but has no goals, so the search has to go on to the second card
    // instead of ending with null.
    EXPECT_EQ(panel->FirstGoalView(), Goals(Card(1))[0]);
    EXPECT_EQ(panel->FirstGoalView()->Goal()->Id(), "coffee");

    // The quest step's hand goes to the first open goal of its item, in the same order.
    SetQuests(R"([{"id": 6, "goals": [{"id": "wood_1", "count": 1, "progress": 1}]},
                  {"id": 7, "goals": [{"id": "coffee", "count": 1}, {"id": "wood_1", "count": 2}]}])");
    // The first card also has a wood_1 goal, but it is met at 1 of 1 and passed over. The match is
    // the second goal of the second card, at 0 of 2.
    EXPECT_EQ(Tutorial::FindOpenGoalView("wood_1"), &Goals(Card(1))[1]->GetTransform());
    EXPECT_EQ(Tutorial::FindOpenGoalView("coffee"), &Goals(Card(1))[0]->GetTransform());
    EXPECT_EQ(Tutorial::FindOpenGoalView("stone_1"), nullptr);
}

// No hint service bound: the panel delivers all the same.
class QuestPanelWithoutHintsTest : public QuestPanelTest {
protected:
    // Passing false leaves the hint service out of the container, though the fake itself still
    // exists. The panel is built in the test, after the board.
    QuestPanelWithoutHintsTest() : QuestPanelTest(false) { StartBoard(3, 2); }
};

TEST_F(QuestPanelWithoutHintsTest, ADropIsDeliveredWithoutHints) {
    auto& panel = BuildPanel();
    SetQuests(ThreeQuests);
    Place(0, "wood_2");
    StepFrames(2);
    input->Drag(CellOnScreen(0), OnScreen(*Cards(panel).at(0)));
    input->Step(2);
    EXPECT_EQ(network->requests.size(), 1u);
    // The fake was not bound, so the panel must not have reached it by another way; the request
    // above shows that the delivery did not depend on it.
    EXPECT_TRUE(questHints->calls.empty());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Quest::Testing
