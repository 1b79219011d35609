/*
 * Checks the hub's cards, dialogs and game panel by building small view templates, cloning them
 * through the injecting instantiator and then acting as the player or the clock would. Data goes
 * in through Load on the real model and through the fields of the fake hub and machine; results
 * are read from the views and from the calls that the recording fakes keep. A view that reads the
 * hub as it starts needs its game and machine set before it is made, and frames are stepped
 * afterwards. Template and clone are separate objects, so assertions go to the clone.
 */
#include "framework/customtime/TimedExecution.h"
#include "economy/inventory/IInventoryService.h"
#include "games/hub/GameBoosterView.h"
#include "games/hub/GameLostDialogView.h"
#include "games/hub/GameModel.h"
#include "games/hub/GamePanelView.h"
#include "games/hub/GameRetryDialogView.h"
#include "games/hub/GameRewardDialogView.h"
#include "games/hub/GameScreenView.h"
#include "games/hub/GameView.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/json/JsonBinding.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "tests/board/merge/ItemViewsTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/flow/orchestration/RecordingOrchestration.h"
#include "tests/games/hub/HubTestSupport.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Testing {
namespace {

using Balance::CurrencyType;
using Balance::CurrencyValue;
using Platform::Core::DateTime;
using Platform::Core::TimeSpan;
using Platform::Engine::GameObject;
using Platform::Engine::RectTransform;

const DateTime Now(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);

// The hub as views and dialogs see it: a launch and a booster answer as the test says (or wait for it).
class FakeHub final : public IGameService, public Common::IReadOnlyGameContainer {
public:
    std::shared_ptr<const IGame> activeGame;
    bool isBonusLevel = false;
    std::weak_ptr<Common::IGameMachine> machine;
    bool answer = true;
    std::optional<Platform::Tasks::TaskCompletionSource<bool>> held;
    bool hold = false;
    std::vector<std::string> calls;

    std::shared_ptr<const IGame> ActiveGame() const override { return activeGame; }
    bool IsBonusLevel() const override { return isBonusLevel; }
    Platform::Tasks::Task<bool> TryLaunchGameAsync(std::shared_ptr<const IGame> game) override {
        calls.push_back("launch " + game->Id());
        return Answer();
    }
    // machine is weak, so this gives null until a test sets it and again once its last owner lets
    // go; the fixture's own machine member keeps it alive during a test.
    std::shared_ptr<Common::IReadOnlyGameMachine> GameMachine() const override { return machine.lock(); }
    // Neither records the call nor runs the callback, so a view that used this form in place of
    // the awaited one below would get no answer.
    void TryApplyBooster(std::shared_ptr<Common::IGameBooster>, std::function<void(bool)>) override {}
    Platform::Tasks::Task<bool> TryApplyBoosterAsync(std::shared_ptr<Common::IGameBooster>) override {
        calls.push_back("booster");
        return Answer();
    }

private:
    // Shared by launches and boosters. Without hold the result is answer, at once; with hold,
    // answer is ignored and the test replies through held. A new source is made for each held
    // call, so held reaches the latest call alone.
    Platform::Tasks::Task<bool> Answer() {
        if (hold) {
            held.emplace();
            return held->Task();
        }
        return Platform::Tasks::FromResult(answer);
    }
};

// The reward dialogs here show currencies only.
class NoBag final : public Inventory::IInventoryService {
public:
    Platform::Tasks::Task<> UpdatePanelVisibleAsync(bool, Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }
    bool TryDropItem(const std::string&, Platform::Engine::Vector3) override { return false; }
};

// Views of the hub made from templates through an injecting instantiator, over the real model (its
// games from the test's catalogue) and a fake hub.
class HubViewsTest : public Merge::Testing::ItemViewsTest {
protected:
    HubViewsTest() {
        // Both readings of the clock start at one instant; tests then move now alone to let time
        // pass.
        clock->now = Now;
        clock->tick = Now;
        // Bindings must be in place before the first InstantiatePrefab, which fills the views'
        // dependencies. hub is bound under both of its interfaces as one object, so a launch and a
        // query of the active game see the same state.
        container.Bind<IGameModel>().FromInstance(model);
        container.Bind<IGameService>().FromInstance(hub);
        container.Bind<Common::IReadOnlyGameContainer>().FromInstance(hub);
        container.Bind<Orchestration::IOrchestrationService>().FromInstance(orchestration);
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogs);
        container.Bind<Hud::IHudModel>().FromInstance(hudModel);
        container.Bind<Inventory::IInventoryService>().FromInstance(std::make_shared<NoBag>());
    }

    // May be called again while a screen is open: the views already made then follow the new
    // catalogue.
    void Load(const std::string& catalogue, GamesState states = {}) {
        model->SetData(Platform::Json::Deserialize<GamesConfig>(catalogue), states);
    }

    // The selection screen with one card template, made from its template.
    GameScreenView& Screen() {
        screenTemplate = GameObject::CreateDetached<RectTransform>("Screen");
        auto& view = screenTemplate->AddComponent<GameScreenView>();
        view.CanvasGroup = &screenTemplate->AddComponent<Platform::Engine::CanvasGroup>();
        auto& card = GameObject::Create<RectTransform>("Game", *screenTemplate);
        auto& gameView = card.AddComponent<GameView>();
        gameView.Button = &card.AddComponent<Platform::Ui::Button>();
        gameView.LayerLocked = &GameObject::Create<RectTransform>("Locked", card);
        // The label sits inside a frame that is shown and hidden as a whole, which is why
        // LabelShown asks the label's parent and not the label itself.
        auto& frame = GameObject::Create<RectTransform>("TempUnlock", card);
        gameView.TextTempUnlock = &GameObject::Create<RectTransform>("Text", frame).AddComponent<Platform::Render::Text>();
        view.GameViews = {&gameView};
        auto& screen = *instantiator->InstantiatePrefab(*screenTemplate).GetComponent<GameScreenView>();
        Step();
        return screen;
    }

    static std::vector<GameView*> Cards(GameScreenView& screen) {
        std::vector<GameView*> cards;
        auto& transform = screen.GetTransform();
        // Looks at direct children and does not filter by activity, so cards hidden by a smaller
        // catalogue are still in the result, in sibling order.
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            if (auto* card = transform.GetChild(i).GetGameObject().GetComponent<GameView>()) {
                cards.push_back(card);
            }
        }
        return cards;
    }

    static std::string Label(const GameView& card) { return card.TextTempUnlock->Value; }
    static bool LabelShown(const GameView& card) {
        return card.TextTempUnlock->GetTransform().Parent()->GetGameObject().ActiveSelf();
    }

    // Raises the one-second event without moving the clock, so set clock->now first; the labels
    // are then worked out from the new time.
    static void Tick() { CustomTime::TimedExecution::OneSecondTicked().Raise(); }

    // Makes a dialog of the given view type. build adds the parts a test needs to the template
    // before it is cloned; parts added to the template later would not reach the clone.
    template <class TView>
    TView& Dialog(std::function<void(GameObject&, TView&)> build = {}) {
        auto root = GameObject::CreateDetached<RectTransform>("Dialog");
        auto& view = root->AddComponent<TView>();
        if (build) {
            build(*root, view);
        }
        // One test may make several dialogs, so each template is kept alive here until the fixture
        // goes.
        templates.push_back(root);
        auto& shown = *instantiator->InstantiatePrefab(*root).GetComponent<TView>();
        // closed counts over all dialogs of a test, so a test with more than one either resets it
        // or expects the running total.
        shown.Closed = [this] { ++closed; };
        Step();
        return shown;
    }

    // The clock is inherited, so it exists by the time it is handed to the model, and these
    // members in turn exist before the constructor body binds them.
    std::shared_ptr<GameModel> model = std::make_shared<GameModel>(clock);
    std::shared_ptr<FakeHub> hub = std::make_shared<FakeHub>();
    std::shared_ptr<Orchestration::Testing::RecordingOrchestration> orchestration =
        std::make_shared<Orchestration::Testing::RecordingOrchestration>();
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogs =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<Hud::Testing::FakeHudModel> hudModel = std::make_shared<Hud::Testing::FakeHudModel>();
    std::shared_ptr<FakeMachine> machine = std::make_shared<FakeMachine>();
    std::shared_ptr<GameObject> screenTemplate;
    std::vector<std::shared_ptr<GameObject>> templates;
    int closed = 0;
};

// Priorities 3, 1, 2, 1 are shown in rising order, so a and a2 come first. The template holds a
// single card, so three more have to be made, and their names are numbered from 01.
TEST_F(HubViewsTest, CardsFollowTheCatalogueByPriorityAndAreReusedAcrossCatalogues) {
    Load(R"({"games":[{"id":"c","priority":3},{"id":"a","priority":1},{"id":"b","priority":2},{"id":"a2","priority":1}]})");
    auto& screen = Screen();
    auto cards = Cards(screen);
    ASSERT_EQ(cards.size(), 4u);
    std::vector<std::string> ids;
    std::vector<std::string> names;
    for (auto* card : cards) {
        ids.push_back(card->Game()->Id());
        names.push_back(card->GetGameObject().Name());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "a2", "b", "c"})) << "equal priorities keep the catalogue's order";
    EXPECT_EQ(names, (std::vector<std::string>{"Game", "Game01", "Game02", "Game03"}));

    // Two games for four cards: the first two cards take x and y, and the others are hidden but
    // kept.
    Load(R"({"games":[{"id":"x","priority":1},{"id":"y","priority":2}]})");
    cards = Cards(screen);
    ASSERT_EQ(cards.size(), 4u) << "no card is destroyed";
    EXPECT_TRUE(cards[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(cards[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(cards[1]->Game()->Id(), "y");
}

TEST_F(HubViewsTest, ACountdownShowsDaysOnlyWhenThereAreAny) {
    struct Case {
        TimeSpan left;
        const char* text;
    };
    // Whole days move to the prefix, so 26 hours, 3 minutes and 4 seconds read 1d 02:03:04. The
    // case of twelve days and nine seconds shows that empty hours and minutes are still written as
    // 00.
    const std::vector<Case> cases = {
        {TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4),
         "1d 02:03:04"},
        {TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4), "02:03:04"},
        {TimeSpan::FromDays(12) + TimeSpan::FromSeconds(9), "12d 00:00:09"},
        {TimeSpan::FromSeconds(59), "00:00:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameView::CountdownText(c.left), c.text);
    }
}

TEST_F(HubViewsTest, ATimeUnlockCountsDownToTheLockAndTriesShowUntilTheNextSecond) {
    GamesState states;
    // The second value is the end of a time unlock and the third the tries left; MinValue and 0
    // mean that there is none. The game "both" has the two at once, to show which one the label
    // prefers.
    states.Games["timed"] = GameState{false, Now + TimeSpan::FromMinutes(1), 0};
    states.Games["tries"] = GameState{false, DateTime::MinValue, 3};
    states.Games["both"] = GameState{false, Now + TimeSpan::FromHours(2), 2};
    Load(R"({"games":[{"id":"timed","priority":1},{"id":"tries","priority":2},{"id":"both","priority":3},
                      {"id":"open","priority":4,"isUnlocked":true}]})",
         states);
    auto& screen = Screen();
    const auto cards = Cards(screen);
    ASSERT_EQ(cards.size(), 4u);
    auto& timed = *cards[0];
    auto& tries = *cards[1];
    auto& both = *cards[2];
    auto& open = *cards[3];

    EXPECT_EQ(Label(timed), "00:01:00");
    EXPECT_EQ(Label(tries), "Tries: 3");
    EXPECT_EQ(Label(both), "Tries: 2") << "the tries win until the next second";
    EXPECT_TRUE(LabelShown(timed) && LabelShown(tries) && LabelShown(both));
    EXPECT_FALSE(LabelShown(open));
    EXPECT_FALSE(open.LayerLocked->ActiveSelf());

    // Thirty seconds on, timed has 30 seconds left, and both turns from its tries to its time: 2
    // hours less 30 seconds is 01:59:30. tries has no end time, so the tick leaves its label
    // alone.
    clock->now = Now + TimeSpan::FromSeconds(30);
    Tick();
    EXPECT_EQ(Label(timed), "00:00:30");
    EXPECT_EQ(Label(both), "01:59:30");
    EXPECT_EQ(Label(tries), "Tries: 3");
    EXPECT_FALSE(timed.LayerLocked->ActiveSelf());
    EXPECT_TRUE(timed.Button->Interactable());

    // Now equals the end time exactly, and the unlock is already over: the card locks, its button
    // goes off and the label disappears at this second, not at the one after.
    clock->now = Now + TimeSpan::FromMinutes(1);
    Tick();
    EXPECT_TRUE(timed.LayerLocked->ActiveSelf()) << "the unlock ran out";
    EXPECT_FALSE(timed.Button->Interactable());
    EXPECT_FALSE(LabelShown(timed));
    clock->now = Now + TimeSpan::FromMinutes(2);
    Tick();
    EXPECT_TRUE(timed.LayerLocked->ActiveSelf());
}

TEST_F(HubViewsTest, ATapLaunchesWithTheScreenShutAndOnlyALaunchMovesOn) {
    Load(R"({"games":[{"id":"potions","isUnlocked":true}]})");
    auto& screen = Screen();
    auto& card = *Cards(screen)[0];
    // Holding the answer opens a gap between the tap and the hub's reply, in which the state of
    // the screen can be checked.
    hub->hold = true;
    card.OnButtonClick();
    EXPECT_FALSE(screen.CanvasGroup->Interactable()) << "no second tap while the launch waits";
    hub->held->TrySetResult(false);
    Step();
    EXPECT_TRUE(screen.CanvasGroup->Interactable()) << "a refusal leaves the screen as it was";
    EXPECT_TRUE(orchestration->calls.empty());

    hub->held->TrySetResult(false);
    // With hold off the hub answers true at once, and this second tap is the one that leads to
    // LoadGame. Both taps are in hub->calls, so the refused one did reach the hub.
    hub->hold = false;
    card.OnButtonClick();
    StepFrames(3);
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"launch potions", "launch potions"}));
    EXPECT_EQ(orchestration->calls, std::vector<std::string>{"LoadGame"});
    EXPECT_TRUE(screen.CanvasGroup->Interactable());
}

TEST_F(HubViewsTest, ABoosterButtonShowsItsFreeUsesOrItsPrice) {
    auto& object = GameObject::Create<RectTransform>("Booster");
    auto& view = object.AddComponent<GameBoosterView>();
    auto& frame = GameObject::Create<RectTransform>("Free", object);
    view.TextFreeCount = &GameObject::Create<RectTransform>("Text", frame).AddComponent<Platform::Render::Text>();
    auto& price = GameObject::Create<RectTransform>("Price", object).AddComponent<Hud::CurrencyValueView>();
    price.ValueText = &GameObject::Create<RectTransform>("Value", price.GetGameObject()).AddComponent<Platform::Render::Text>();
    // This view is built directly and not through the instantiator, so nothing injects the HUD
    // model and it has to be handed over here.
    price.Init(hudModel);
    view.Price = &price;
    std::vector<std::shared_ptr<Common::IGameBooster>> selected;
    auto subscription = view.BoosterSelected.Subscribe([&](auto booster) { selected.push_back(booster); });

    // This booster has a price and two free uses at once: the free uses win and the price is
    // hidden. The next one has the same price and no free use, which turns the display round.
    auto free = std::make_shared<TestBooster>(CurrencyValue(CurrencyType::Hard, 3), 2);
    view.SetData(free);
    EXPECT_EQ(view.TextFreeCount->Value, "2\nfree");
    EXPECT_TRUE(frame.ActiveSelf());
    EXPECT_FALSE(price.GetGameObject().ActiveSelf());

    auto paid = std::make_shared<TestBooster>(CurrencyValue(CurrencyType::Hard, 3), 0);
    view.SetData(paid);
    EXPECT_FALSE(frame.ActiveSelf());
    EXPECT_TRUE(price.GetGameObject().ActiveSelf());
    EXPECT_EQ(price.ValueText->Value, "3");
    // A null booster is ignored, not shown as empty: the click that follows still sends paid, so
    // the subscriber gets no null.
    view.SetData(nullptr);
    view.OnButtonClick();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], paid) << "no booster keeps the one shown before";
}

TEST_F(HubViewsTest, TheRewardDialogReadsNextUntilTheRunEndsAndItsClosingEndsTheRun) {
    struct Case {
        const char* name;
        std::int32_t level;
        bool bonus;
        const char* text;
        bool endsRun;
    };
    const std::vector<Case> cases = {
        {"level 2 of 3", 2, false, "Next", false},
        {"level 3 of 3", 3, false, "Collect", true},
        {"a bonus level", 1, true, "Collect", true},
    };
    // The fake machine's last level is 3, which is what makes level 3 read Collect. Level 1 is far
    // from the last and reads Collect because the run is a bonus level.
    hub->machine = machine;
    for (const auto& c : cases) {
        hub->isBonusLevel = c.bonus;
        // Both records build up over the test; without clearing them, the LoadMeta of one case
        // would show in the next.
        orchestration->calls.clear();
        analytics->events.clear();
        auto& dialog = Dialog<GameRewardDialogView>([](GameObject& root, GameRewardDialogView& view) {
            view.TextCollect = &GameObject::Create<RectTransform>("Collect", root).AddComponent<Platform::Render::Text>();
        });
        dialog.SetDialogData(GameRewardDialogData{c.level, std::make_shared<Fablegrove::Reward::RewardData>()});
        EXPECT_EQ(dialog.TextCollect->Value, c.text) << c.name;
        // Closed twice on purpose: LoadMeta and CasualCompleted must come once at the end of a
        // run, and neither may come while levels remain.
        dialog.Close();
        dialog.Close();
        EXPECT_EQ(orchestration->calls, c.endsRun ? std::vector<std::string>{"LoadMeta"} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(analytics->Names(), c.endsRun ? std::vector<std::string>{"CasualCompleted"} : std::vector<std::string>{})
            << c.name;
    }
}

TEST_F(HubViewsTest, TheLostDialogOffersTheMachinesBoostersAndWhatIsStillToWin) {
    Load(R"({"games":[{"id":"potions","isUnlocked":true,"levels":{
        "3":{"hasExtendedReward":false,"reward":{"currency":[{"type":"hard","value":3}]}},
        "1":{"hasExtendedReward":true,"reward":{"currency":[{"type":"star","value":1}],"items":[{"id":"bomb","count":2}]}}}}]})");
    // The machine stands at level 1 by default, and both levels count as still to win from there:
    // Hard 3 and Star 1 need two currency views, while the bomb entry, though its count is 2,
    // needs one item view.
    hub->activeGame = model->TryGetGame("potions");
    machine->boosters = {std::make_shared<TestBooster>(CurrencyValue(CurrencyType::Hard, 2), 0),
                         std::make_shared<TestBooster>(CurrencyValue(CurrencyType::Hard, 2), 1)};
    hub->machine = machine;
    auto& dialog = Dialog<GameLostDialogView>([](GameObject& root, GameLostDialogView& view) {
        auto& booster = GameObject::Create<RectTransform>("Booster", root);
        // One view per list is enough in the template: the dialog adds what is missing, so two
        // boosters turn this view into two, in the machine's order.
        view.BoosterViews = {&booster.AddComponent<GameBoosterView>()};
        auto& rewards = GameObject::Create<RectTransform>("Rewards", root).AddComponent<GameRewardListView>();
        auto& currency = GameObject::Create<RectTransform>("Currency", rewards.GetGameObject());
        rewards.CurrencyViews = {&currency.AddComponent<Hud::CurrencyValueView>()};
        rewards.ItemViews = {&AddItemView<Merge::ItemValueView>(
            GameObject::Create<RectTransform>("Item", rewards.GetGameObject()))};
        view.Rewards = &rewards;
    });
    ASSERT_EQ(dialog.BoosterViews.size(), 2u);
    EXPECT_EQ(dialog.BoosterViews[1]->Booster(), machine->boosters[1]);
    auto& rewards = *dialog.Rewards;
    ASSERT_EQ(rewards.CurrencyViews.size(), 2u) << "Hard 3 and Star 1, from level 1 to the end of its group";
    EXPECT_TRUE(rewards.CurrencyViews[0]->GetGameObject().ActiveSelf());
    ASSERT_EQ(rewards.ItemViews.size(), 1u);
    EXPECT_EQ(rewards.ItemViews[0]->Item()->Id(), "bomb");

    // After a refusal the same booster can be chosen again, and an accepted one closes the dialog.
    // The two entries in hub->calls show that the second click was not swallowed.
    hub->answer = false;
    dialog.BoosterViews[0]->OnButtonClick();
    Step();
    EXPECT_EQ(closed, 0) << "a refused booster keeps the dialog open";
    hub->answer = true;
    dialog.BoosterViews[0]->OnButtonClick();
    StepFrames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"booster", "booster"}));
}

TEST_F(HubViewsTest, ClosingTheLostDialogOffersARetryOrEndsABonusLevelAndClosesItself) {
    for (const bool bonus : {false, true}) {
        hub->isBonusLevel = bonus;
        dialogs->shown.clear();
        orchestration->calls.clear();
        closed = 0;
        // Built without boosters or rewards, and with no machine or active game set, so the dialog
        // also has to start and close with all of these absent.
        auto& dialog = Dialog<GameLostDialogView>();
        // The second click must add nothing: one close, and either one retry dialog or one
        // LoadMeta.
        dialog.OnButtonCloseClick();
        dialog.OnButtonCloseClick();
        StepFrames(3);
        EXPECT_EQ(closed, 1) << bonus;
        if (bonus) {
            EXPECT_TRUE(dialogs->shown.empty());
            EXPECT_EQ(orchestration->calls, std::vector<std::string>{"LoadMeta"});
        } else {
            ASSERT_EQ(dialogs->shown.size(), 1u);
            EXPECT_NE(dialogs->shown[0].viewType.find("GameRetryDialogView"), std::string::npos);
            EXPECT_FALSE(dialogs->shown[0].placement.IsQueued || dialogs->shown[0].placement.IsOverlay);
            EXPECT_TRUE(orchestration->calls.empty());
        }
    }
}

TEST_F(HubViewsTest, TheRetryDialogRelaunchesForThePriceOrLeaves) {
    GamesState states;
    // Not unlocked, no time left and no tries: for a game in this state the retry button is
    // hidden.
    states.Games["locked"] = GameState{false, DateTime::MinValue, 0};
    Load(R"({"games":[{"id":"potions","isUnlocked":true,"launchPrice":{"type":"energy","value":10}},
                      {"id":"locked"}]})",
         states);
    const auto build = [](GameObject& root, GameRetryDialogView& view) {
        auto& retry = GameObject::Create<RectTransform>("Retry", root);
        view.ButtonRetry = &retry.AddComponent<Platform::Ui::Button>();
    };
    hub->activeGame = model->TryGetGame("locked");
    auto& lockedDialog = Dialog<GameRetryDialogView>(build);
    EXPECT_FALSE(lockedDialog.ButtonRetry->GetGameObject().ActiveSelf()) << "a locked game is not offered again";

    hub->activeGame = model->TryGetGame("potions");
    auto& dialog = Dialog<GameRetryDialogView>(build);
    EXPECT_TRUE(dialog.ButtonRetry->GetGameObject().ActiveSelf());
    dialog.Open();
    StepFrames(30);
    // A refused relaunch leaves the dialog open and loads nothing. It sends no event either, since
    // CasualRetried appears exactly once after the second, accepted click.
    hub->answer = false;
    dialog.OnButtonRetryClick();
    StepFrames(3);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(orchestration->calls.empty());
    hub->answer = true;
    dialog.OnButtonRetryClick();
    StepFrames(3);
    EXPECT_EQ(orchestration->calls, std::vector<std::string>{"RestartGame"});
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"CasualRetried"});
    EXPECT_EQ(closed, 1);

    orchestration->calls.clear();
    analytics->events.clear();
    // A new dialog for the other way out. closed is not reset before it, so one more closing
    // brings the total to 2.
    auto& leaving = Dialog<GameRetryDialogView>(build);
    leaving.OnButtonCloseClick();
    StepFrames(3);
    EXPECT_EQ(orchestration->calls, std::vector<std::string>{"LoadMeta"});
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"CasualExited"});
    EXPECT_EQ(closed, 2);
}

TEST_F(HubViewsTest, TheGamePanelShowsWhatTheLevelOfTheLatestMachinePays) {
    Load(R"({"games":[{"id":"potions","isUnlocked":true,"levels":{
        "1":{"reward":{"currency":[{"type":"star","value":1}]}},
        "2":{"reward":{"currency":[{"type":"hard","value":2},{"type":"energy","value":4}]}}}}]})");
    hub->activeGame = model->TryGetGame("potions");
    auto root = GameObject::CreateDetached<RectTransform>("Panel");
    auto& panel = root->AddComponent<GamePanelView>();
    auto& rewards = GameObject::Create<RectTransform>("Rewards", *root).AddComponent<GameRewardListView>();
    // Starting with one currency view lets the count tell what was shown: level 1 pays one
    // currency and needs no more, while level 2 pays two and brings the count to 2.
    rewards.CurrencyViews = {&GameObject::Create<RectTransform>("Currency", rewards.GetGameObject())
                                  .AddComponent<Hud::CurrencyValueView>()};
    panel.Rewards = &rewards;
    auto& shown = *instantiator->InstantiatePrefab(*root).GetComponent<GamePanelView>();
    Step();
    EXPECT_EQ(shown.Rewards->CurrencyViews.size(), 1u) << "nothing before a machine registers";

    // The machine is set before the event is raised, because the event carries no machine and the
    // panel has to fetch it from the hub.
    hub->machine = machine;
    hub->GameRegistered.Raise();
    EXPECT_TRUE(shown.Rewards->CurrencyViews[0]->GetGameObject().ActiveSelf());
    // The level comes with the event; the machine's own level is still 1 here.
    machine->LevelLoaded.Raise(2);
    ASSERT_EQ(shown.Rewards->CurrencyViews.size(), 2u);
    // The catalogue has no level 7, so the panel keeps the two currencies of level 2 and does not
    // empty itself.
    machine->LevelLoaded.Raise(7);
    EXPECT_EQ(shown.Rewards->CurrencyViews.size(), 2u) << "a level without a reward leaves what is shown";
}

// A game's scene registers its machine before the panel of that scene starts: the panel takes it then.
TEST_F(HubViewsTest, TheGamePanelTakesAMachineThatRegisteredBeforeItStarted) {
    Load(R"({"games":[{"id":"potions","isUnlocked":true,"levels":{
        "1":{"reward":{"currency":[{"type":"star","value":1}]}},
        "2":{"reward":{"currency":[{"type":"hard","value":2},{"type":"energy","value":4}]}}}}]})");
    hub->activeGame = model->TryGetGame("potions");
    hub->machine = machine;
    machine->level = 2;
    // No panel exists yet to hear this event, so the panel has to ask the hub for its machine when
    // it starts. With the machine at level 2, a panel that assumed level 1 would show one currency
    // and not two.
    hub->GameRegistered.Raise();
    auto root = GameObject::CreateDetached<RectTransform>("Panel");
    auto& panel = root->AddComponent<GamePanelView>();
    auto& rewards = GameObject::Create<RectTransform>("Rewards", *root).AddComponent<GameRewardListView>();
    rewards.CurrencyViews = {&GameObject::Create<RectTransform>("Currency", rewards.GetGameObject())
                                  .AddComponent<Hud::CurrencyValueView>()};
    panel.Rewards = &rewards;
    auto& shown = *instantiator->InstantiatePrefab(*root).GetComponent<GamePanelView>();
    Step();
    EXPECT_EQ(shown.Rewards->CurrencyViews.size(), 2u) << "level 2's reward, shown from the start";
    // Level 1 pays one currency, so the second view is hidden and not destroyed. The change also
    // shows that the panel listens to a machine it took at its start.
    machine->LevelLoaded.Raise(1);
    EXPECT_EQ(shown.Rewards->CurrencyViews[1]->GetGameObject().ActiveSelf(), false) << "the next level's reward";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Games::Testing
