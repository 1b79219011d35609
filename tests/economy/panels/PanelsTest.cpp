/*
 * Checks the star and dust panels by changing the HUD's currencies and reading what the panels
 * show, frame by frame. The fixture puts recording services behind navigation, builder mode,
 * tutorial steps and screen locations, and makes the panels through the container with short
 * animators. A test makes its panel, changes an amount through the HUD, its model or the balance,
 * and steps frames until the sequence of opening, collecting and closing has ended. Two derived
 * fixtures leave out the builder service or the log-in, which the base constructor otherwise takes
 * care of.
 */
#include "economy/builder/IBuilderService.h"
#include "economy/panels/DustPanelView.h"
#include "economy/panels/StarPanelView.h"
#include "economy/tutorial/ITutorialService.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "tests/economy/hud/HudTestSupport.h"
#include "tests/economy/tutorial/RecordingTutorialService.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Panels::Testing {
namespace {

using namespace Platform::Engine;
using Balance::CurrencyType;
using Builder::BuilderMode;
using Orchestration::State;
using Tutorial::TutorialType;
using Tutorial::Testing::RecordingTutorialService;

// Seconds of the test animators' trigger states.
constexpr float Opening = 0.2f;
// At 60 frames a second opening and closing take 12 frames each and a collect 6. Frame counts in
// the tests below are worked out from these lengths.
constexpr float Closing = 0.2f;
constexpr float Collect = 0.1f;

// Keeps the list of modes set besides the current one, so that a test can tell no call from a call
// with the mode already in place. Its tasks come back completed.
class RecordingBuilderService final : public Builder::IBuilderService {
public:
    BuilderMode Mode() const override { return mode; }
    void SetMode(BuilderMode value) override {
        modes.push_back(value);
        mode = value;
    }
    Platform::Tasks::Task<> CompleteBlockAsync(std::string, std::string, std::string,
                                               Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }
    Platform::Tasks::Task<> CollectLocationRewardsAsync(std::string, Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }

    BuilderMode mode = BuilderMode::Default;
    std::vector<BuilderMode> modes;
};

class RecordingScreenLocations final : public ScreenLocation::IScreenLocationService {
public:
    Vector3 GetLocation(const std::string&) const override { return {}; }
    // An origin taken back is stored as null and its key stays, so a location given up reads as a
    // null pointer in the tests.
    void SetLocation(const std::string& location, Transform* origin) override { locations[location] = origin; }

    std::map<std::string, Transform*> locations;
};

// Idle, and a state per trigger that plays for its length once and goes back to idle.
std::shared_ptr<const Platform::Anim::AnimatorController>
Controller(std::initializer_list<std::pair<const char*, float>> states) {
    // The triggers are declared in a loop of their own, ahead of the states and transitions that
    // refer to them by name.
    Platform::Anim::AnimatorController::Builder builder("Test");
    for (const auto& [trigger, length] : states) {
        builder.Trigger(trigger);
    }
    builder.State("Idle", 1.f, true);
    for (const auto& [trigger, length] : states) {
        builder.State(trigger, length);
    }
    for (const auto& [trigger, length] : states) {
        // A trigger works from whichever state is playing, not just from Idle. The exit time of 1
        // on the way back lets the state play through once.
        builder.AnyStateTransition(trigger, true).If(trigger);
        builder.Transition(trigger, "Idle").AfterExitTime(1.f);
    }
    return builder.Build();
}

Platform::Render::Text& AddText(GameObject& parent, const std::string& name) {
    return GameObject::Create<RectTransform>(name, parent).AddComponent<Platform::Render::Text>();
}

// The stars' label and button, as both panels have them.
void AddStars(StarPanelView& panel, GameObject& root) {
    // DustPanelView is a StarPanelView too, so both panel makers can pass theirs here.
    panel.TextStar = &AddText(root, "Stars");
    panel.ButtonStar = &GameObject::Create<RectTransform>("Button", root).AddComponent<Platform::Ui::Button>();
}

// The HUD's services over the balance, the views' dependencies recorded, and the panels made from templates
// through the container (as the lobby and the board make theirs). After the log-in: 2 stars, 80 dust at
// 100 per star.
class PanelsTest : public Hud::Testing::HudTest {
protected:
    // The bindings need the recording services and _withBuilder, which are initialized before this
    // body starts the context. While this constructor runs, a virtual call does not reach an
    // override in a derived fixture, so derived fixtures make their choices through these
    // arguments and not by overriding InstallExtraBindings.
    explicit PanelsTest(bool withBuilder = true, bool loggedIn = true) : _withBuilder(withBuilder) {
        StartContext();
        if (loggedIn) {
            LogIn();
        }
        navigation->state = State::Merge;
    }

    void InstallExtraBindings(Platform::Di::DiContainer& container) override {
        container.Bind<Orchestration::IOrchestrationModel>().FromInstance(navigation);
        if (_withBuilder) {
            container.Bind<Builder::IBuilderService>().FromInstance(builder);
        }
        container.Bind<Tutorial::ITutorialService>().FromInstance(tutorial);
        container.Bind<ScreenLocation::IScreenLocationService>().FromInstance(locations);
    }

    // Returns the copy made through the container, not the original that was set up, and only
    // after the copy has had a frame.
    GameObject& Make(const GameObject& original) {
        auto& object = Project().Resolve<Platform::Di::Instantiator>()->InstantiatePrefab(original);
        // The first frame.
        Step();
        return object;
    }

    StarPanelView& MakeStarPanel() {
        auto original = GameObject::CreateDetached<RectTransform>("StarPanel");
        AddStars(original->AddComponent<StarPanelView>(), *original);
        return *Make(*original).GetComponent<StarPanelView>();
    }

    DustPanelView& MakeDustPanel() {
        auto original = GameObject::CreateDetached<RectTransform>("DustPanel");
        auto& panel = original->AddComponent<DustPanelView>();
        AddStars(panel, *original);
        auto& bar = GameObject::Create<RectTransform>("Bar", *original);
        panel.ProgressDust = &bar.AddComponent<Platform::Ui::Slider>();
        // The bar and the counter have an animator each, with the same collect state. The icon's
        // animator has the opening and the closing state, by which the tests tell how far a
        // sequence has come.
        panel.AnimatorProgress =
            &bar.AddComponent<Platform::Anim::Animator>(Controller({{DustPanelView::CollectTrigger, Collect}}));
        auto& counter = AddText(bar, "Counter");
        panel.TextDust = &counter;
        panel.AnimatorDustText = &counter.GetGameObject().AddComponent<Platform::Anim::Animator>(
            Controller({{DustPanelView::CollectTrigger, Collect}}));
        auto& icon = GameObject::Create<RectTransform>("Icon", *original);
        icon.GetTransform().SetLocalPosition({300.f, 40.f, 0.f});
        panel.AnimatorDustIcon = &icon.AddComponent<Platform::Anim::Animator>(
            Controller({{DustPanelView::DustToStarTrigger, Opening}, {DustPanelView::StarToDustTrigger, Closing}}));
        panel.OriginDust = &icon.GetTransform();
        panel.SfxDustAwarded = Platform::Audio::SoundGenerator().Whoosh();
        panel.SfxStarAwarded = Platform::Audio::SoundGenerator().Chime();
        return *Make(*original).GetComponent<DustPanelView>();
    }

    // Sets the HUD's dust without animation.
    void SetDust(std::int64_t value, std::int64_t rate) {
        // Goes straight to the HUD's model and leaves the balance as it was. Later adjustments
        // through hud add to this amount: after 3/10, a change of 4 ends at 7/10.
        Balance::CurrencyState dust;
        dust.SetValue(value);
        dust.SetRate(rate);
        model->UpdateCurrencyState(CurrencyType::Dust, dust);
    }

    // What the panel shows at each frame until its animation has ended.
    struct Shown {
        float bar;
        std::string dust;
        std::string stars;
    };
    // Stops after 300 frames, 5 seconds at 60 a second, even if the panel still animates, and the
    // check below then fails. Entry i holds what shows after step i + 1. With nothing animating no
    // frame runs and the list is empty.
    std::vector<Shown> PlayOut(DustPanelView& panel, int frames = 300) {
        std::vector<Shown> shown;
        for (int i = 0; i < frames && panel.IsAnimating(); ++i) {
            Step();
            shown.push_back({panel.ProgressDust->Value(), panel.TextDust->Value, panel.TextStar->Value});
        }
        EXPECT_FALSE(panel.IsAnimating());
        return shown;
    }

    std::shared_ptr<RecordingBuilderService> builder = std::make_shared<RecordingBuilderService>();
    std::shared_ptr<RecordingTutorialService> tutorial = std::make_shared<RecordingTutorialService>();
    std::shared_ptr<RecordingScreenLocations> locations = std::make_shared<RecordingScreenLocations>();

private:
    bool _withBuilder;
};

TEST_F(PanelsTest, TheStarPanelShowsTheHudsStarsAndFollowsThem) {
    auto& panel = MakeStarPanel();
    EXPECT_EQ(panel.TextStar->Value, "2");
    hud->AdjustCurrencyValue(CurrencyType::Star, 3);
    EXPECT_EQ(panel.TextStar->Value, "5");
    EXPECT_EQ(panel.StarValue(), 5);
    // The balance moving under a hold is not the HUD's: the panel waits for the release.
    hud->SetSyncActive(false);
    balance->AdjustCurrencyValue(CurrencyType::Star, 10);
    EXPECT_EQ(panel.TextStar->Value, "5");
    hud->SetSyncActive(true);
    // The release takes over the balance, 2 + 10 = 12. The 3 stars added through the HUD alone are
    // dropped; kept, they would make 15.
    EXPECT_EQ(panel.TextStar->Value, "12");
}

TEST_F(PanelsTest, ATapWithStarsGoesToTheBuilderToRevealBlocks) {
    struct Case {
        std::int64_t stars;
        State state;
        std::vector<std::string> calls;
        std::vector<BuilderMode> modes;
    };
    const Case cases[] = {
        {0, State::Merge, {}, {}},
        {2, State::Merge, {"PlayBuilder"}, {BuilderMode::Reveal}},
        {2, State::GameScreen, {"PlayBuilder"}, {BuilderMode::Reveal}},
        // Already there: only the mode.
        {2, State::Builder, {}, {BuilderMode::Reveal}},
    };
    auto& panel = MakeStarPanel();
    for (const auto& c : cases) {
        // The cases share one panel, so each reaches its stars by the difference from what the
        // panel holds: -2 for the first, +2 for the second, then 0.
        hud->AdjustCurrencyValue(CurrencyType::Star, c.stars - panel.StarValue());
        navigation->state = c.state;
        navigation->calls.clear();
        builder->modes.clear();
        panel.ButtonStar->Press();
        EXPECT_EQ(navigation->calls, c.calls) << c.stars << " stars in " << static_cast<int>(c.state);
        EXPECT_EQ(builder->modes, c.modes) << c.stars << " stars in " << static_cast<int>(c.state);
    }
}

class PanelsWithoutBuilderTest : public PanelsTest {
protected:
    PanelsWithoutBuilderTest() : PanelsTest(false) {}
};

// IBuilderService is not bound here, so the panel has to be made without it and a tap has no mode
// to set. Going to the builder does not depend on that service.
TEST_F(PanelsWithoutBuilderTest, ATapStillGoesToTheBuilder) {
    auto& panel = MakeStarPanel();
    panel.ButtonStar->Press();
    EXPECT_EQ(navigation->calls, std::vector<std::string>{"PlayBuilder"});
}

class PanelsBeforeLogInTest : public PanelsTest {
protected:
    // The builder is bound, but the log-in is left to the test.
    PanelsBeforeLogInTest() : PanelsTest(true, false) {}
};

TEST_F(PanelsBeforeLogInTest, WithoutTheHudsStatesThePanelsShowNothingAndATapDoesNothing) {
    auto& panel = MakeDustPanel();
    EXPECT_FALSE(panel.TextStar->GetGameObject().ActiveSelf());
    EXPECT_FALSE(panel.TextDust->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel.ProgressDust->Value(), 0.f);
    panel.ButtonStar->Press();
    EXPECT_TRUE(navigation->calls.empty());
    EXPECT_TRUE(builder->modes.empty());

    // The panel exists already, so its texts have to come from states that reach the HUD later.
    // PlayOut covers an arrival with animation as well as one without, where it returns at once.
    LogIn();
    PlayOut(panel);
    EXPECT_EQ(panel.TextStar->Value, "2");
    EXPECT_EQ(panel.TextDust->Value, "80/100");
}

TEST_F(PanelsTest, TheDustPanelShowsTheDustAgainstItsRate) {
    struct Case {
        std::int64_t value;
        std::int64_t rate;
        float bar;
        const char* counter;
    };
    const Case cases[] = {
        {80, 100, 0.8f, "80/100"},
        {3, 10, 0.3f, "3/10"},
        {10, 10, 1.f, "10/10"},
        // No rate, no star to fill towards: the bar stays empty.
        {7, 0, 0.f, "7/0"},
    };
    auto& panel = MakeDustPanel();
    EXPECT_EQ(panel.TextDust->Value, "80/100") << "on the first frame";
    for (const auto& c : cases) {
        SetDust(c.value, c.rate);
        EXPECT_FLOAT_EQ(panel.ProgressDust->Value(), c.bar) << c.counter;
        EXPECT_EQ(panel.TextDust->Value, c.counter);
        EXPECT_FALSE(panel.IsAnimating()) << "a change without animation is shown at once";
    }
}

TEST_F(PanelsTest, IncomingDustRollsTheBarUpWithTheFillSound) {
    auto& panel = MakeDustPanel();
    SetDust(3, 10);
    hud->AdjustCurrencyValue(CurrencyType::Dust, 4);
    ASSERT_TRUE(panel.IsAnimating());
    EXPECT_EQ(panel.TextDust->Value, "3/10") << "the bar waits for the opening animation";

    const auto shown = PlayOut(panel);
    std::set<float> steps;
    // The list's size stands for "not full yet"; the index is set once, at the first frame with
    // 0.7 or more. Opening and rolling take (0.2 + 0.667) * 60, about 52 frames, and full + 1
    // turns the index into such a count.
    std::size_t full = shown.size();
    float last = 0.3f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].bar, last) << "the bar only rises";
        steps.insert(shown[i].bar);
        last = shown[i].bar;
        if (full == shown.size() && shown[i].bar >= 0.7f) {
            full = i;
        }
    }
    // Many frames repeat an amount, so the set keeps the distinct ones. The bar moves by whole
    // units of dust, 3 to 7 out of 10, and not smoothly.
    EXPECT_EQ(steps, (std::set<float>{0.3f, 0.4f, 0.5f, 0.6f, 0.7f})) << "it rolls through the amounts between";
    // The opening animation, then 0.667 seconds of rolling, at 60 frames a second.
    EXPECT_NEAR(static_cast<double>(full + 1), (Opening + DustPanelView::RollUpTime) * 60.0, 3.0);
    EXPECT_FLOAT_EQ(panel.ProgressDust->Value(), 0.7f);
    EXPECT_EQ(panel.TextDust->Value, "7/10");
    EXPECT_EQ(panel.DustValue(), 7);

    // The fill sound is a loop and does not end by itself, so its one start has to be matched by
    // one stop.
    ASSERT_EQ(audio->sounds.size(), 1u);
    EXPECT_EQ(audio->sounds[0].name, panel.SfxDustAwarded->Name());
    EXPECT_TRUE(audio->sounds[0].loop);
    EXPECT_EQ(audio->stopped, std::vector<std::string>{panel.SfxDustAwarded->Name()});
    EXPECT_TRUE(audio->oneShots.empty()) << "no star came";
}

TEST_F(PanelsTest, DustReachingTheRateFillsTheBarThenShowsTheStarThenTheRest) {
    auto& panel = MakeDustPanel();
    // 80 + 50 at 100 per star: one star, 30 left; the stars are told before the dust.
    hud->AdjustCurrencyValue(CurrencyType::Dust, 50);
    EXPECT_EQ(panel.TextStar->Value, "2");

    const auto shown = PlayOut(panel);
    // Finds the first frame with the new star text. The asserts that follow keep both shown[star]
    // and shown[star - 1] within the list.
    std::size_t star = 0;
    while (star < shown.size() && shown[star].stars == "2") {
        ++star;
    }
    ASSERT_LT(star, shown.size());
    ASSERT_GT(star, 0u);
    EXPECT_EQ(shown[star].stars, "3");
    EXPECT_EQ(shown[star - 1].bar, 1.f) << "the star comes when the bar is full";
    EXPECT_EQ(shown[star - 1].dust, "100/100");
    EXPECT_LT(shown[star].bar, 0.1f) << "then the bar starts again from empty";
    EXPECT_FLOAT_EQ(panel.ProgressDust->Value(), 0.3f);
    EXPECT_EQ(panel.TextDust->Value, "30/100");
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{panel.SfxStarAwarded->Name()});
    EXPECT_EQ(audio->sounds.size(), 1u) << "one sequence for both";
}

TEST_F(PanelsTest, AStarQueuedBehindTheDustStillEndsOnTheDustThatIsLeft) {
    auto& panel = MakeDustPanel();
    // 80 + 5 stays below the rate, so this queues dust alone. The 50 that follow make 135, which
    // is one star and 35 left.
    hud->AdjustCurrencyValue(CurrencyType::Dust, 5);
    Step();
    // The dust is queued already: the star goes behind it, the dust change after the star joins the dust.
    hud->AdjustCurrencyValue(CurrencyType::Dust, 50);
    PlayOut(panel);
    EXPECT_EQ(panel.TextStar->Value, "3");
    EXPECT_EQ(panel.TextDust->Value, "35/100");
    EXPECT_FLOAT_EQ(panel.ProgressDust->Value(), 0.35f);
}

TEST_F(PanelsTest, ChangesThatAreNotPlayedAreShownAtOnce) {
    auto& panel = MakeDustPanel();
    // Stars going down, even when animated: shown at once, with the star sound.
    hud->AdjustCurrencyValue(CurrencyType::Star, -1);
    EXPECT_EQ(panel.TextStar->Value, "1");
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{panel.SfxStarAwarded->Name()});
    // The resync after a hold: no animation, no sound.
    hud->SetSyncActive(false);
    balance->AdjustCurrencyValue(CurrencyType::Dust, 10);
    balance->AdjustCurrencyValue(CurrencyType::Star, 4);
    hud->SetSyncActive(true);
    // The release takes over the balance: 2 + 4 = 6 stars, without the -1 that touched the HUD
    // alone, and 80 + 10 = 90 dust.
    EXPECT_EQ(panel.TextStar->Value, "6");
    EXPECT_EQ(panel.TextDust->Value, "90/100");
    EXPECT_FALSE(panel.IsAnimating());
    // The one sound is still that of the star change before the hold.
    EXPECT_EQ(audio->oneShots.size(), 1u);
    EXPECT_TRUE(audio->sounds.empty());
}

TEST_F(PanelsTest, ChangesDuringASequenceArePlayedOncePerCurrencyWithTheLatestValues) {
    auto& panel = MakeDustPanel();
    // Counts how often the bar enters its collect state, which tells changes played together from
    // changes played one by one; the final text would be the same.
    int collects = 0;
    auto counting =
        panel.AnimatorProgress->StateEntered.Subscribe([&collects](const Platform::Anim::AnimatorStateInfo& state) {
            collects += state.IsName(DustPanelView::CollectTrigger) ? 1 : 0;
        });
    hud->AdjustCurrencyValue(CurrencyType::Dust, 5);
    Step();
    // Both arrive while the first change is still queued, so one collect shows all three: 80 + 5 +
    // 5 + 5 = 95.
    hud->AdjustCurrencyValue(CurrencyType::Dust, 5);
    hud->AdjustCurrencyValue(CurrencyType::Dust, 5);
    PlayOut(panel);
    EXPECT_EQ(collects, 1) << "the dust was queued once";
    EXPECT_EQ(panel.TextDust->Value, "95/100");

    // Dust arriving while the closing animation plays is shown too, not left for the next change.
    hud->AdjustCurrencyValue(CurrencyType::Dust, 1);
    // Steps up to the closing state, after the queued changes have been shown. The bound keeps a
    // sequence that does not get there from hanging the test.
    for (int i = 0;
         i < 300 && !panel.AnimatorDustIcon->GetCurrentAnimatorStateInfo().IsName(DustPanelView::StarToDustTrigger);
         ++i) {
        Step();
    }
    hud->AdjustCurrencyValue(CurrencyType::Dust, 2);
    PlayOut(panel);
    EXPECT_EQ(panel.TextDust->Value, "98/100");
    // One for the first three changes together, one for 96 and one for 98, which came during the
    // closing.
    EXPECT_EQ(collects, 3);
}

TEST_F(PanelsTest, WaitingForTheAnimationEndsAfterTheClosingAnimation) {
    auto& panel = MakeDustPanel();
    EXPECT_TRUE(panel.WaitForAnimationAsync().IsCompletedSuccessfully()) << "nothing runs";

    hud->AdjustCurrencyValue(CurrencyType::Dust, 50);
    auto wait = panel.WaitForAnimationAsync();
    for (int i = 0;
         i < 300 && !panel.AnimatorDustIcon->GetCurrentAnimatorStateInfo().IsName(DustPanelView::StarToDustTrigger);
         ++i) {
        Step();
    }
    EXPECT_EQ(panel.TextDust->Value, "30/100") << "everything was shown";
    EXPECT_FALSE(wait.IsCompleted()) << "the closing animation still plays";
    // The closing lasts 12 frames: after 10 the wait is still open and after 14 it is done, which
    // leaves 2 frames of room on either side.
    StepFrames(static_cast<int>(Closing * 60.f) - 2);
    EXPECT_FALSE(wait.IsCompleted());
    StepFrames(4);
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    EXPECT_FALSE(panel.IsAnimating());
}

TEST_F(PanelsTest, DestroyingThePanelDuringASequenceCancelsTheWaitAndTheSound) {
    auto& panel = MakeDustPanel();
    hud->AdjustCurrencyValue(CurrencyType::Dust, 5);
    // 12 frames of opening and 5 more: the bar is rolling by now and the fill sound is on.
    StepFrames(static_cast<int>(Opening * 60.f) + 5);
    auto wait = panel.WaitForAnimationAsync();
    ASSERT_EQ(audio->sounds.size(), 1u);
    Destroy(panel.GetGameObject());
    // The destruction is checked after one more frame. The wait has to end as canceled and not as
    // completed, since the sequence did not reach its end.
    Step();
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_TRUE(audio->sounds[0].token.IsCancellationRequested());
    // The HUD goes on without it.
    hud->AdjustCurrencyValue(CurrencyType::Dust, 5);
    Step();
}

TEST_F(PanelsTest, AFailureInTheSequenceIsLoggedAndEndsItWithoutLeavingTheSoundOn) {
    auto& panel = MakeDustPanel();
    // A star arriving on the board brings up a tutorial step, so a failing tutorial service breaks
    // the sequence while the sound is on.
    tutorial->failing = true;
    Platform::Testing::LogCapture log;
    hud->AdjustCurrencyValue(CurrencyType::Star, 1);
    auto wait = panel.WaitForAnimationAsync();
    PlayOut(panel);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "the step cannot be shown"), 1u);
    EXPECT_TRUE(wait.IsCompletedSuccessfully()) << "whoever waits goes on";
    ASSERT_EQ(audio->sounds.size(), 1u);
    // The token is what ends the looping sound, so it has to be canceled on the way out of a
    // failure as well.
    EXPECT_TRUE(audio->sounds[0].token.IsCancellationRequested());

    tutorial->failing = false;
    hud->AdjustCurrencyValue(CurrencyType::Dust, 5);
    PlayOut(panel);
    EXPECT_EQ(panel.TextDust->Value, "85/100") << "the next change plays as ever";
}

TEST_F(PanelsTest, WhileEnabledThePanelIsWhereDustLandsAndTheDustAnchor) {
    auto& panel = MakeDustPanel();
    Hud::IHudModel::TargetPosition target;
    ASSERT_TRUE(model->TryGetTarget(CurrencyType::Dust, target));
    // No camera above the panel: a screen-space overlay, whose world points are screen points.
    EXPECT_EQ(target(), panel.OriginDust->Position());
    EXPECT_EQ(locations->locations[DustPanelView::ScreenLocationName], panel.OriginDust.Get());

    // Two rounds of off and on. In the first no step is visible, so disabling completes nothing;
    // in the second the StarPanel step is visible and one completion is added. Enabling has to
    // register both the target and the anchor again.
    for (const bool tutorialShown : {false, true}) {
        if (tutorialShown) {
            tutorial->visible.insert(TutorialType::StarPanel);
        }
        panel.GetGameObject().SetActive(false);
        EXPECT_FALSE(model->TryGetTarget(CurrencyType::Dust, target));
        EXPECT_EQ(locations->locations[DustPanelView::ScreenLocationName], nullptr);
        EXPECT_EQ(tutorial->completed.size(), tutorialShown ? 1u : 0u) << "a step on display is completed";
        panel.GetGameObject().SetActive(true);
        EXPECT_TRUE(model->TryGetTarget(CurrencyType::Dust, target));
        EXPECT_EQ(locations->locations[DustPanelView::ScreenLocationName], panel.OriginDust.Get());
    }
}

TEST_F(PanelsTest, StarsOnTheBoardShowTheStarPanelStep) {
    struct Case {
        State state;
        std::int64_t change;
        bool shown;
    };
    // The cases run on one panel, so the stars go from 2 to 3, to 4 and then to 0. The fall to 0
    // is shown at once, and PlayOut has nothing to play for it.
    const Case cases[] = {
        {State::Merge, 1, true},
        {State::Builder, 1, false},
        // Down to none: nothing to point at.
        {State::Merge, -4, false},
    };
    auto& panel = MakeDustPanel();
    for (const auto& c : cases) {
        navigation->state = c.state;
        tutorial->shown.clear();
        hud->AdjustCurrencyValue(CurrencyType::Star, c.change);
        PlayOut(panel);
        EXPECT_EQ(tutorial->shown,
                  c.shown ? std::vector<TutorialType>{TutorialType::StarPanel} : std::vector<TutorialType>{})
            << static_cast<int>(c.state) << " " << c.change;
    }
}

} // namespace
} // namespace Quillmoor::Fablegrove::Panels::Testing
