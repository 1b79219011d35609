#include "framework/balance/CurrencyValue.h"
#include "economy/hud/CurrencyValueView.h"
#include "economy/hud/MockHudModel.h"
#include "framework/customtime/TimedExecution.h"
#include "platform/di/Instantiator.h"
#include "tests/economy/hud/HudTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Hud::Testing {
namespace {

using namespace Platform::Engine;

// The top and bottom HUD made from their templates after the log-in and the configuration load.
class HudViewsTest : public HudTest {
protected:
    // The order matters: the context supplies the services, and the amounts and icons are in place
    // before the counters that show them are loaded. StepUntil does not report a load that fails
    // to end, so such a load would first be noticed when Counter or Bar uses a missing instance.
    HudViewsTest() {
        StartContext();
        LogIn();
        auto config = hud->LoadHudConfigAsync({});
        StepUntil(config);
        auto top = hud->LoadTopHudAsync({});
        StepUntil(top);
        auto bottom = hud->LoadBottomHudAsync({});
        StepUntil(bottom);
        Step();
    }

    // Does not check the search result, so it works only for counters that the "TopHud" template
    // creates by this name.
    HudCurrencyView& Counter(CurrencyType type) const {
        return *hud->TopHudInstance()
                    ->GetTransform()
                    .Find("Counter" + Balance::ToString(type))
                    ->GetGameObject()
                    .GetComponent<HudCurrencyView>();
    }
    BottomHudView& Bar() const { return *hud->BottomHudInstance()->GetComponent<BottomHudView>(); }

    // Works on a copy of the balance's state, which keeps the cap and charge time, and hands it to
    // the HUD model alone. The balance itself stays at 45, so the next regeneration or adjustment
    // starts from there and not from this value.
    void SetEnergy(std::int64_t value) {
        auto energy = *balance->GetCurrencyState(CurrencyType::Energy);
        energy.SetValue(value);
        model->UpdateCurrencyState(CurrencyType::Energy, energy);
    }
};

TEST_F(HudViewsTest, CountersShowTheirAmountTheCapWhenAskedAndACountdownBelowTheCap) {
    struct Case {
        CurrencyType type;
        std::int64_t value;
        const char* text;
        bool countdown;
    };
    const Case cases[] = {
        {CurrencyType::Energy, 45, "45/100", true},
        {CurrencyType::Energy, 100, "100/100", false},
        // No cap: neither slash nor countdown.
        {CurrencyType::Hard, 5, "5", false},
    };
    for (const auto& c : cases) {
        // Only Energy is set from the table. Hard already has its 5 from LogIn, and its value in
        // the row just documents that.
        if (c.type == CurrencyType::Energy) {
            SetEnergy(c.value);
        }
        auto& counter = Counter(c.type);
        EXPECT_EQ(counter.ValueText->Value, c.text);
        EXPECT_EQ(counter.IsTimerShown(), c.countdown) << c.text;
        EXPECT_EQ(counter.TimerText->GetGameObject().ActiveSelf(), c.countdown) << c.text;
    }
    EXPECT_EQ(Counter(CurrencyType::Star).Icon->Sprite, model->GetCurrencyIcon(CurrencyType::Star));
}

TEST_F(HudViewsTest, TheCountdownShowsTheTimeToTheNextUnitAndRestartsWhenOneArrives) {
    auto& energy = Counter(CurrencyType::Energy);
    // 75 of the 120 seconds have passed since the last unit, which leaves 45. Only the display
    // tick is raised here, so the amount is not regenerated.
    clock->tick = Start.AddMilliseconds(75'000);
    CustomTime::TimedExecution::OneSecondTicked().Raise();
    EXPECT_EQ(energy.TimerText->Value, "0:45");
    // The per-second regeneration moves the charge on: a new unit, a whole charge time to the next.
    clock->tick = Start.AddMilliseconds(TwoMinutes);
    // Regeneration goes first, so the display tick after it finds 46 units and a charge that began
    // at this moment. With the two swapped, the countdown would be drawn from the old charge.
    ticks->BeforeOneSecondTick.Raise();
    CustomTime::TimedExecution::OneSecondTicked().Raise();
    EXPECT_EQ(energy.ValueText->Value, "46/100");
    EXPECT_EQ(energy.TimerText->Value, "2:00");
}

TEST_F(HudViewsTest, AnAnimatedChangePunchesAndRaisesTheCounterUntilTheLastPunchEnds) {
    auto& energy = Counter(CurrencyType::Energy);
    auto* elevate = energy.GetComponent<Common::ElevateView>();
    // With punches of 0.2 seconds, this one would end at 0.2 and the second, begun at 0.1, ends at
    // 0.3. The checks fall at 0.25, where only the second still holds the counter up, and at 0.35,
    // where it must be down and back at normal scale.
    balance->AdjustCurrencyValue(CurrencyType::Energy, 1);
    EXPECT_TRUE(elevate->IsElevated());
    Step(0.1);
    // The second change completes the first punch, which leaves the counter raised.
    balance->AdjustCurrencyValue(CurrencyType::Energy, 1);
    EXPECT_TRUE(elevate->IsElevated());
    Step(0.15);
    EXPECT_TRUE(elevate->IsElevated()) << "the first punch would have ended by now";
    Step(0.1);
    EXPECT_FALSE(elevate->IsElevated());
    EXPECT_EQ(energy.ValueText->GetTransform().LocalScale(), Vector3::One());

    // A jump (resync) neither punches nor raises.
    hud->SetSyncActive(true);
    EXPECT_FALSE(elevate->IsElevated());
}

TEST_F(HudViewsTest, ACounterIsTheLandingTargetWhileItIsEnabled) {
    auto& star = Counter(CurrencyType::Star);
    // The target is a callable that gives a position when called, and the position is that of the
    // counter's icon, not of the counter's root.
    IHudModel::TargetPosition target;
    ASSERT_TRUE(model->TryGetTarget(CurrencyType::Star, target));
    EXPECT_EQ(target(), star.Icon->GetTransform().Position());

    star.GetGameObject().SetActive(false);
    EXPECT_FALSE(model->TryGetTarget(CurrencyType::Star, target));
    balance->AdjustCurrencyValue(CurrencyType::Star, 5);
    EXPECT_EQ(star.ValueText->Value, "2") << "a disabled counter does not follow";
    star.GetGameObject().SetActive(true);
    EXPECT_TRUE(model->TryGetTarget(CurrencyType::Star, target));
    EXPECT_EQ(star.ValueText->Value, "7") << "and refreshes when enabled again";
}

TEST_F(HudViewsTest, AFlightRaisesOnlyItsOwnCounter) {
    // Raises the counter with no change of amount, so no punch is there to lower it: it stays up
    // until the matching call with false.
    auto targetActive = model->SetTargetActiveAsync(CurrencyType::Energy, true, {});
    EXPECT_TRUE(targetActive.IsCompletedSuccessfully());
    EXPECT_TRUE(Counter(CurrencyType::Energy).GetComponent<Common::ElevateView>()->IsElevated());
    auto lowered = model->SetTargetActiveAsync(CurrencyType::Energy, false, {});
    EXPECT_FALSE(Counter(CurrencyType::Energy).GetComponent<Common::ElevateView>()->IsElevated());
}

TEST_F(HudViewsTest, TheBottomBarFollowsTheModeAndItsTogglesNavigate) {
    auto& bar = Bar();
    auto& animator = *bar.Animator;
    EXPECT_EQ(bar.ShownMode(), HudMode::Home);
    EXPECT_TRUE(bar.HomeToggle->IsOn());
    EXPECT_FALSE(bar.HomeToggle->Interactable());
    EXPECT_TRUE(animator.IsParameterSet(BottomHudView::CampusTrigger));
    // Cleared so that the check at the end of the test can tell a trigger set by the return to
    // Home from this first one.
    animator.ResetTrigger(BottomHudView::CampusTrigger);

    // SetIsOn notifies, as a player's tap would: the bar changes its mode and asks for navigation
    // before the new screen reports anything. The toggle of the shown mode is locked, so it cannot
    // be tapped again.
    bar.AdventureToggle->SetIsOn(true);
    EXPECT_EQ(bar.ShownMode(), HudMode::Adventure) << "shown at once";
    EXPECT_FALSE(bar.AdventureToggle->Interactable());
    EXPECT_TRUE(bar.HomeToggle->Interactable());
    EXPECT_FALSE(bar.HomeToggle->IsOn()) << "the group switched it off, which navigates nowhere";
    EXPECT_TRUE(animator.IsParameterSet(BottomHudView::AdventureTrigger));
    EXPECT_EQ(navigation->calls, std::vector<std::string>{"ShowGames"});
    animator.ResetTrigger(BottomHudView::AdventureTrigger);
    // The screen entered afterwards sets the same mode, which the bar already shows.
    model->SetHudMode(HudMode::Adventure);
    EXPECT_FALSE(animator.IsParameterSet(BottomHudView::AdventureTrigger));

    bar.SettingsToggle->SetIsOn(true);
    EXPECT_EQ(navigation->calls, (std::vector<std::string>{"ShowGames", "ShowSettings"}));
    model->SetHudMode(HudMode::Merge);
    EXPECT_FALSE(bar.GetGameObject().ActiveSelf());
    model->SetHudMode(HudMode::Home);
    EXPECT_TRUE(bar.GetGameObject().ActiveSelf());
    EXPECT_TRUE(animator.IsParameterSet(BottomHudView::CampusTrigger));
    EXPECT_TRUE(bar.HomeToggle->IsOn());
}

TEST_F(HudViewsTest, TheBarPlaysTheVisibilityTriggersAndTheTopHudShowsAndHides) {
    auto& animator = *Bar().Animator;
    auto* top = hud->TopHudInstance();
    // The two parts hide differently: the bar is sent an animation trigger, while the top HUD is
    // deactivated at once.
    hud->SetVisible(false);
    EXPECT_TRUE(animator.IsParameterSet(BottomHudView::HideTrigger));
    EXPECT_FALSE(top->ActiveSelf());
    hud->SetVisible(false);
    animator.ResetTrigger(BottomHudView::HideTrigger);
    EXPECT_FALSE(animator.IsParameterSet(BottomHudView::HideTrigger)) << "an unchanged value raises nothing";
    hud->SetVisible(true);
    EXPECT_TRUE(animator.IsParameterSet(BottomHudView::ShowTrigger));
    EXPECT_TRUE(top->ActiveSelf());
}

TEST_F(HudViewsTest, APartListingHomeAndAdventureIsShownInThoseModesOnly) {
    auto* part = hud->TopHudInstance()->GetTransform().Find("HomeAndAdventure");
    ASSERT_NE(part, nullptr);
    // Adventure and Home each follow a mode that hides the part, so a true result means it was
    // switched on again and not merely left on.
    const std::pair<HudMode, bool> cases[] = {{HudMode::Merge, false},
                                              {HudMode::Adventure, true},
                                              {HudMode::Settings, false},
                                              {HudMode::Game, false},
                                              {HudMode::Home, true}};
    for (const auto& [mode, shown] : cases) {
        model->SetHudMode(mode);
        EXPECT_EQ(part->GetGameObject().ActiveSelf(), shown) << static_cast<int>(mode);
    }
}

TEST_F(HudViewsTest, ACurrencyValueShowsTheIconAndTheFormattedAmount) {
    auto& object = GameObject::Create("Price");
    // Made through the project's Instantiator so that the view can be given its dependencies from
    // the container; it needs them to look up icons.
    auto& view = Project().Resolve<Platform::Di::Instantiator>()->InstantiateComponent<CurrencyValueView>(object);
    view.Icon = &GameObject::Create("Icon", object).AddComponent<Platform::Render::Image>();
    view.ValueText = &GameObject::Create("Value", object).AddComponent<Platform::Render::Text>();
    view.SetCurrencyValue(Balance::CurrencyValue(CurrencyType::Hard, 12500));
    EXPECT_EQ(view.ValueText->Value, "12,500");
    EXPECT_EQ(view.Icon->Sprite, model->GetCurrencyIcon(CurrencyType::Hard));
    view.SetCurrencyValue(CurrencyType::Token, 3);
    EXPECT_EQ(view.Icon->Sprite, model->GetCurrencyIcon(CurrencyType::Hard)) << "no icon keeps the old one";
}

// Test scenes: the stand-alone model bound in the scene's place of the HUD services.
class MockHudModelTest : public Platform::Testing::EngineTest {};

TEST_F(MockHudModelTest, TheStandInModelAnswersEmptyStatesOneIconAndRaisesWhatTheTestAsks) {
    SceneManager::RegisterScene("Test", [](Scene&) {});
    SceneManager::LoadScene("Test");
    auto& object = GameObject::Create("Hud");
    auto& mock = object.AddComponent<MockHudModel>();
    mock.DefaultCurrencyIcon = Platform::Render::PlaceholderArt::Circle();
    mock.Mode = HudMode::Game;
    auto& installer = object.AddComponent<MockHudMonoInstaller>();
    installer.Model = &mock;
    Platform::Di::DiContainer container;
    installer.InstallInto(container);
    const auto model = container.Resolve<IHudModel>();
    // The interface leads to the very component on the object, so what is raised on mock below
    // reaches the handlers subscribed through model.
    ASSERT_EQ(model.get(), static_cast<IHudModel*>(&mock));

    const auto first = model->GetCurrencyState(CurrencyType::Star);
    EXPECT_EQ(first->Value(), 0);
    EXPECT_EQ(first->GetConfig(), nullptr);
    // The first state is still held here, so the second cannot reuse its address and the pointers
    // differ only if a new state was made.
    EXPECT_NE(model->GetCurrencyState(CurrencyType::Star), first) << "a new one at each call";
    EXPECT_EQ(model->GetCurrencyIcon(CurrencyType::Dust), mock.DefaultCurrencyIcon);
    EXPECT_EQ(model->GetHudMode(), HudMode::Game);

    std::vector<std::string> raised;
    // Only these two events write to the list, and it is declared before the subscriptions so that
    // it outlives them.
    auto a = model->HudModeChanged.Subscribe([&raised] { raised.emplace_back("mode"); });
    auto b = model->CurrencyStateUpdated.Subscribe(
        [&raised](CurrencyType type, bool) { raised.push_back(Balance::ToString(type)); });
    EXPECT_TRUE(mock.OnCurrencyTargetActivatedAsync(CurrencyType::Hard, true, {}).IsCompletedSuccessfully())
        << "no handler: done at once";
    mock.OnHudModeChanged();
    mock.OnCurrencyStateUpdated(CurrencyType::Hard, true);
    EXPECT_EQ(raised, (std::vector<std::string>{"mode", "Hard"}));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Hud::Testing
