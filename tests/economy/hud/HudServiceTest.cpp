/*
 * Tests how the HUD's displayed values follow the balance and how a grant lets them count up.
 * Balance changes are copied into the model's states while no hold is open; under a hold the
 * display stands still, and the last release copies every currency again. A grant takes a hold of
 * its own, sends icons to the trail, adds a share for each icon that lands and then releases.
 * Callers are expected to take their hold, change the balance, start the grant and release
 * afterwards. Most tests land the icons by hand on a recording trail, the last ones let the real
 * trails fly.
 */
#include "economy/hud/HudServiceDebugger.h"
#include "platform/core/Exceptions.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Instantiator.h"
#include "platform/tasks/CancellationToken.h"
#include "tests/economy/hud/HudTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Hud::Testing {
namespace {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

// The HUD over the recording trails, after the log-in; every change notification is written down.
class HudServiceTest : public HudTest {
protected:
    // Subscribes only after the log-in, so `notes` starts empty and holds nothing but what the
    // test itself sets off.
    HudServiceTest() {
        StartContext();
        LogIn();
        updates = model->CurrencyStateUpdated.Subscribe([this](CurrencyType type, bool animated) {
            notes.push_back(Balance::ToString(type) + (animated ? " animated" : " jump"));
        });
    }

    // Icons and the configuration, as the loading state gets them.
    void LoadConfig() {
        // Until this has run there are no icons, and a grant does nothing.
        auto load = hud->LoadHudConfigAsync({});
        StepUntil(load);
        ASSERT_TRUE(load.IsCompletedSuccessfully());
    }

    Platform::Core::Subscription updates;
    std::vector<std::string> notes;
};

// The pointer fetched before the change shows the new value, 45 - 5 = 40, so a view may keep the
// state it got once and need not ask again.
TEST_F(HudServiceTest, TheHudFollowsTheBalanceInOneStateObjectPerCurrency) {
    const auto energy = model->GetCurrencyState(CurrencyType::Energy);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->Value(), 45);
    balance->AdjustCurrencyValue(CurrencyType::Energy, -5);
    EXPECT_EQ(notes, std::vector<std::string>{"Energy animated"});
    EXPECT_EQ(model->GetCurrencyState(CurrencyType::Energy), energy) << "the object is kept, its values copied";
    EXPECT_EQ(energy->Value(), 40);
}

TEST_F(HudServiceTest, HoldsAreCountedAndTheLastReleaseCopiesTheBalanceWithoutAnimation) {
    hud->SetSyncActive(false);
    hud->SetSyncActive(false);
    balance->AdjustCurrencyValue(CurrencyType::Hard, 10);
    EXPECT_FALSE(hud->IsSyncActive());
    EXPECT_EQ(Shown(CurrencyType::Hard), 5) << "under a hold the balance is not followed";
    hud->SetSyncActive(true);
    EXPECT_EQ(Shown(CurrencyType::Hard), 5) << "one hold is still open";
    EXPECT_TRUE(notes.empty());
    hud->SetSyncActive(true);
    EXPECT_TRUE(hud->IsSyncActive());
    EXPECT_EQ(Shown(CurrencyType::Hard), 15);
    EXPECT_EQ(notes, (std::vector<std::string>{"Energy jump", "Hard jump", "Star jump", "Token jump", "Dust jump"}))
        << "one resync of every currency, in the order of their numbers";

    // A release without a hold leaves the count at 0 and still resyncs.
    notes.clear();
    // The count is held at 0 and does not go negative; otherwise the next hold would only bring it
    // back to 0 and not stop the display.
    hud->SetSyncActive(true);
    EXPECT_EQ(hud->SyncRefCount(), 0);
    EXPECT_EQ(notes.size(), 5u);
}

TEST_F(HudServiceTest, DustThatReachesTheRateShowsWholeStarsFirst) {
    // One adjustment of dust, starting from 80 dust and 2 stars, with the values and notifications
    // expected after it.
    struct Case {
        std::int64_t rate;
        std::int64_t delta;
        std::int64_t stars;
        std::int64_t dust;
        std::vector<std::string> notes;
    };
    // 80 + 50 = 130 makes one star and leaves 30; 80 + 320 = 400 makes four and leaves 0. Below
    // the rate, at 90 or 70, only dust changes and the star is not notified. A rate of 0 means no
    // conversion, so dust simply grows to 130.
    const Case cases[] = {
        {100, 50, 3, 30, {"Star animated", "Dust animated"}},
        {100, 320, 6, 0, {"Star animated", "Dust animated"}},
        {100, 10, 2, 90, {"Dust animated"}},
        {100, -10, 2, 70, {"Dust animated"}},
        {0, 50, 2, 130, {"Dust animated"}},
    };
    for (const auto& c : cases) {
        // The states are copied, changed and written back through the model, without touching the
        // balance. What this setup notifies is cleared, so that `notes` holds the adjustment
        // alone.
        auto dust = *model->GetState(CurrencyType::Dust);
        dust.SetValue(80);
        dust.SetRate(c.rate);
        model->UpdateCurrencyState(CurrencyType::Dust, dust);
        auto star = *model->GetState(CurrencyType::Star);
        star.SetValue(2);
        model->UpdateCurrencyState(CurrencyType::Star, star);
        notes.clear();

        hud->AdjustCurrencyValue(CurrencyType::Dust, c.delta);
        EXPECT_EQ(Shown(CurrencyType::Star), c.stars) << c.rate << " " << c.delta;
        EXPECT_EQ(Shown(CurrencyType::Dust), c.dust) << c.rate << " " << c.delta;
        EXPECT_EQ(notes, c.notes) << c.rate << " " << c.delta;
    }
}

// The adjustment does not create the missing state: it is still null afterwards, and the error
// names the currency.
TEST_F(HudServiceTest, AnAdjustmentOfACurrencyWithoutAStateIsLoggedAndIgnored) {
    HudModel empty(clock);
    Platform::Testing::LogCapture log;
    empty.AdjustCurrencyValue(CurrencyType::Hard, 3);
    EXPECT_EQ(empty.GetCurrencyState(CurrencyType::Hard), nullptr);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "Hard"), 1u);
}

// Home is already the mode at the start, so setting it again must raise nothing.
TEST_F(HudServiceTest, TheModeChangesOnlyWhenItDiffers) {
    int changes = 0;
    auto changed = model->HudModeChanged.Subscribe([&changes] { ++changes; });
    model->SetHudMode(HudMode::Home);
    EXPECT_EQ(changes, 0);
    model->SetHudMode(HudMode::Merge);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(model->GetHudMode(), HudMode::Merge);
}

// Cancelling a token removes only the target registered with it. When a new counter registers
// before the old one goes, the late cancellation of the old one must not take the new target away.
TEST_F(HudServiceTest, ALaterTargetOfATypeOutlivesTheEarliersCancellation) {
    CancellationTokenSource first;
    CancellationTokenSource second;
    model->RegisterTarget(
        CurrencyType::Star, [] { return Vector3(1.f, 0.f, 0.f); }, first.Token());
    model->RegisterTarget(
        CurrencyType::Star, [] { return Vector3(2.f, 0.f, 0.f); }, second.Token());
    first.Cancel();
    IHudModel::TargetPosition target;
    ASSERT_TRUE(model->TryGetTarget(CurrencyType::Star, target));
    EXPECT_EQ(target(), Vector3(2.f, 0.f, 0.f));
    second.Cancel();
    EXPECT_FALSE(model->TryGetTarget(CurrencyType::Star, target));
}

TEST_F(HudServiceTest, RefillingCopiesRegenerateEverySecondEvenUnderAHold) {
    hud->SetSyncActive(false);
    // Energy gains one point in every TwoMinutes, so two of them bring 45 to 47. The open hold
    // does not stop this copy, and the second tick finds the same clock value and stays silent.
    clock->tick = Start.AddMilliseconds(2 * TwoMinutes);
    ticks->BeforeOneSecondTick.Raise();
    EXPECT_EQ(Shown(CurrencyType::Energy), 47);
    EXPECT_EQ(notes, std::vector<std::string>{"Energy animated"}) << "only the refilling currency is notified";
    ticks->BeforeOneSecondTick.Raise();
    EXPECT_EQ(notes.size(), 1u) << "nothing changed within the same tick";
}

// A grant's amount and limits, followed by the number of icons and the value of each icon expected
// from them.
struct SplitCase {
    std::int64_t amount;
    std::int64_t valuePerTrailItem;
    std::int32_t maxAmount;
    std::int32_t icons;
    std::int64_t perIcon;
};

TEST_F(HudServiceTest, AGrantSplitsItsAmountOverTheIconsAndTheResyncShowsTheRest) {
    LoadConfig();
    // The icon count is the amount divided by the value per icon, rounded up and capped at the
    // maximum; each icon then carries amount / icons, rounded down. 45 at 1 each would need 45
    // icons, is capped at 20 and gives 2 per icon, so 40 land and 5 remain. 7 at 3 each needs 3
    // icons of 2 and leaves 1. 20 at 30 each still sends one icon, worth all 20.
    const SplitCase cases[] = {
        {45, 1, 20, 20, 2},
        {7, 3, 20, 3, 2},
        {100, 10, 20, 10, 10},
        {20, 30, 20, 1, 20},
    };
    for (const auto& c : cases) {
        // A changed copy is set as the new configuration; the one the model holds is not edited in
        // place.
        auto config = std::make_shared<HudConfig>(*model->GetHudConfig());
        config->CurrencyConfigs[CurrencyType::Star].ValuePerTrailItem = c.valuePerTrailItem;
        model->SetHudConfig(config);
        trail->config = {1.f, 0.f, 0.5f, 0.f, 0.f, 0.1f, c.maxAmount};
        const auto before = Shown(CurrencyType::Star);

        // A reward's way: a hold, the balance, the grant.
        hud->SetSyncActive(false);
        balance->AdjustCurrencyValue(CurrencyType::Star, c.amount);
        auto granted = hud->GrantCurrencyAsync(CurrencyType::Star, c.amount, {540.f, 960.f, 0.f}, {});
        // Requests pile up over the rounds, so their number must equal the position of the case
        // plus one. This works because `c` is a reference into the array.
        ASSERT_EQ(trail->requests.size(), static_cast<std::size_t>(&c - cases + 1));
        EXPECT_EQ(trail->requests.back().amount, c.icons) << c.amount << "/" << c.valuePerTrailItem;
        trail->Land(1);
        EXPECT_EQ(Shown(CurrencyType::Star), before + c.perIcon) << c.amount << "/" << c.valuePerTrailItem;
        // Lands the rest, which is none when there was a single icon.
        trail->Land(c.icons - 1);
        EXPECT_EQ(Shown(CurrencyType::Star), before + c.perIcon * c.icons);
        trail->Finish();
        EXPECT_TRUE(granted.IsCompletedSuccessfully());
        EXPECT_EQ(hud->SyncRefCount(), 1) << "the grant's own hold is released";
        // The caller's hold is the last one. Its release copies the balance, which has held the
        // full amount since before the grant, and so fills in what the rounding left out.
        hud->SetSyncActive(true);
        EXPECT_EQ(Shown(CurrencyType::Star), before + c.amount) << "the remainder comes with the resync";
    }
}

// Taken as 1, a value of 0 cannot end up as a divisor, and 6 stars fly as 6 icons.
TEST_F(HudServiceTest, AValuePerIconOfZeroOrLessCountsAsOneWithAnError) {
    LoadConfig();
    auto config = std::make_shared<HudConfig>(*model->GetHudConfig());
    config->CurrencyConfigs[CurrencyType::Star].ValuePerTrailItem = 0;
    model->SetHudConfig(config);
    Platform::Testing::LogCapture log;
    auto granted = hud->GrantCurrencyAsync(CurrencyType::Star, 6, {}, {});
    ASSERT_EQ(trail->requests.size(), 1u);
    EXPECT_EQ(trail->requests.back().amount, 6);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "value per flying icon"), 1u);
    trail->Finish();
}

// Each of the three grants lacks something else: the icons before the load, an address for Token,
// the entry for Energy, whose icon is already loaded. All end successfully at once, without a
// trail, a sound or a hold left open.
TEST_F(HudServiceTest, AGrantWithoutIconStateOrConfigurationDoesNothing) {
    // Before the configuration load: no icon yet.
    auto beforeLoad = hud->GrantCurrencyAsync(CurrencyType::Star, 10, {}, {});
    LoadConfig();
    // Token has an entry without an icon; Energy loses its entry.
    auto noIcon = hud->GrantCurrencyAsync(CurrencyType::Token, 10, {}, {});
    auto config = std::make_shared<HudConfig>(*model->GetHudConfig());
    config->CurrencyConfigs.erase(CurrencyType::Energy);
    model->SetHudConfig(config);
    auto noEntry = hud->GrantCurrencyAsync(CurrencyType::Energy, 10, {}, {});
    for (const auto* task : {&beforeLoad, &noIcon, &noEntry}) {
        EXPECT_TRUE(task->IsCompletedSuccessfully());
    }
    EXPECT_TRUE(trail->requests.empty());
    EXPECT_TRUE(audio->sounds.empty());
    EXPECT_TRUE(hud->IsSyncActive());
}

TEST_F(HudServiceTest, AGrantRaisesItsCounterLoopsItsSoundAndLowersAndReleasesWhenAllHaveLanded) {
    LoadConfig();
    std::vector<std::string> journal;
    // The handler returns a finished task, so the grant goes on to its trail within the same call
    // and the checks below need no stepping.
    auto targets =
        model->CurrencyTargetActivatedAsync.Subscribe([&journal](CurrencyType type, bool active, CancellationToken) {
            journal.push_back(Balance::ToString(type) + (active ? " raised" : " lowered"));
            return Platform::Tasks::CompletedTask();
        });
    model->RegisterTarget(CurrencyType::Star, [] { return Vector3(300.f, 1800.f, 0.f); }, {});
    auto granted = hud->GrantCurrencyAsync(CurrencyType::Star, 3, {540.f, 960.f, 0.f}, {}, true);

    EXPECT_EQ(journal, std::vector<std::string>{"Star raised"});
    EXPECT_FALSE(hud->IsSyncActive());
    ASSERT_EQ(trail->requests.size(), 1u);
    const auto& request = trail->requests.back();
    EXPECT_EQ(request.from, Vector3(540.f, 960.f, 0.f));
    EXPECT_EQ(request.to, Vector3(300.f, 1800.f, 0.f));
    EXPECT_EQ(request.sprite, model->GetCurrencyIcon(CurrencyType::Star));
    EXPECT_EQ(request.landing, hud->LandingAnimationTemplate());
    EXPECT_FLOAT_EQ(request.landingDuration, 0.1f);
    // The last argument of the grant is passed on to the trail.
    EXPECT_TRUE(request.wait);
    ASSERT_EQ(audio->sounds.size(), 1u);
    EXPECT_TRUE(audio->sounds[0].loop);
    EXPECT_FALSE(audio->sounds[0].token.IsCancellationRequested());

    trail->Land(3);
    trail->Finish();
    // The looping sound has no end of its own; cancelling its token is what stops it.
    EXPECT_TRUE(audio->sounds[0].token.IsCancellationRequested()) << "the sound stops when all have landed";
    EXPECT_EQ(journal, (std::vector<std::string>{"Star raised", "Star lowered"}));
    EXPECT_TRUE(hud->IsSyncActive());
    EXPECT_TRUE(granted.IsCompletedSuccessfully());
}

TEST_F(HudServiceTest, AFailingRaiseFailsTheGrantAndAFailingLowerIsLoggedButStillReleases) {
    LoadConfig();
    bool failRaise = true;
    auto targets = model->CurrencyTargetActivatedAsync.Subscribe(
        [&failRaise](CurrencyType, bool active, CancellationToken) -> Task<> {
            // One flag picks the failing call: while it is true the raise (active true) fails, and
            // once it is false the lowering (active false) does.
            if (active == failRaise) {
                return Task<>::FromException(
                    std::make_exception_ptr(Platform::Core::InvalidOperationException("the counter is gone")));
            }
            return Platform::Tasks::CompletedTask();
        });
    auto refused = hud->GrantCurrencyAsync(CurrencyType::Star, 3, {}, {});
    // The counter is raised before any icon leaves, so a failure there ends the grant with no
    // trail requested and its hold given back.
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_TRUE(hud->IsSyncActive());
    EXPECT_TRUE(trail->requests.empty());

    failRaise = false;
    // The capture starts after the refused grant, so the one message counted comes from the
    // lowering.
    Platform::Testing::LogCapture log;
    auto granted = hud->GrantCurrencyAsync(CurrencyType::Star, 3, {}, {});
    trail->Land(3);
    trail->Finish();
    EXPECT_TRUE(granted.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count("the counter is gone"), 1u);
    EXPECT_TRUE(hud->IsSyncActive());
}

TEST_F(HudServiceTest, TheDebuggerGrantsUnderAHoldAndTheCounterCatchesUpWithTheBalance) {
    LoadConfig();
    // The panel is created before the debugger and destroyed after it, so it is there for the
    // component's whole life.
    Platform::DebugPanel::DebugPanel::Create();
    auto& object = Platform::Engine::GameObject::Create("Debugger");
    auto& debugger = Project().Resolve<Platform::Di::Instantiator>()->InstantiateComponent<HudServiceDebugger>(object);
    Step();
    debugger.SetGrantAmount(7);
    debugger.GrantCurrency(CurrencyType::Star);
    // The balance takes the 7 at once, 2 + 7 = 9, while the display stays at 2. The two holds are
    // the debugger's and the grant's, and both are gone once the trail has finished.
    EXPECT_EQ(balance->GetCurrencyValue(CurrencyType::Star), 9);
    EXPECT_EQ(Shown(CurrencyType::Star), 2) << "the HUD waits for the icons";
    EXPECT_EQ(hud->SyncRefCount(), 2);
    trail->Land(7);
    EXPECT_EQ(Shown(CurrencyType::Star), 9);
    trail->Finish();
    EXPECT_TRUE(hud->IsSyncActive());
    Platform::Engine::Destroy(object);
    Step();
    Platform::DebugPanel::DebugPanel::Destroy();
}

// The real trails: icons fly for half a second.
class HudGrantFlightTest : public HudTest {
protected:
    // Passing true selects the real trails. The top HUD is loaded along with the icons, since the
    // landing template comes with it.
    HudGrantFlightTest() {
        StartContext(true);
        LogIn();
        auto load = hud->LoadHudConfigAsync({});
        StepUntil(load);
        auto top = hud->LoadTopHudAsync({});
        StepUntil(top);
    }
};

TEST_F(HudGrantFlightTest, TheCounterCountsUpAsTheIconsLand) {
    hud->SetSyncActive(false);
    balance->AdjustCurrencyValue(CurrencyType::Star, 10);
    auto granted = hud->GrantCurrencyAsync(CurrencyType::Star, 10, {540.f, 960.f, 0.f}, {}, true);
    // Collects each new displayed value once, beginning with the 2 from before the first landing.
    // More than three entries mean at least two steps between 2 and 12.
    std::vector<std::int64_t> seen{Shown(CurrencyType::Star)};
    while (!granted.IsCompleted()) {
        Step();
        if (Shown(CurrencyType::Star) != seen.back()) {
            seen.push_back(Shown(CurrencyType::Star));
        }
    }
    EXPECT_EQ(seen.front(), 2);
    EXPECT_EQ(seen.back(), 12);
    EXPECT_GT(seen.size(), 3u) << "the amount arrives piece by piece";
    hud->SetSyncActive(true);
    EXPECT_TRUE(hud->IsSyncActive());
}

TEST_F(HudGrantFlightTest, ACancelledGrantStillReleasesItsHoldAndTheHudShowsTheBalance) {
    // Runs the cancellation with and without waiting for all landings; the hold must come back in
    // both cases.
    for (const bool wait : {false, true}) {
        // Read anew in each round, because the balance keeps the 20 stars of the round before.
        const auto before = balance->GetCurrencyValue(CurrencyType::Star);
        hud->SetSyncActive(false);
        balance->AdjustCurrencyValue(CurrencyType::Star, 20);
        CancellationTokenSource cancel;
        auto granted = hud->GrantCurrencyAsync(CurrencyType::Star, 20, {540.f, 960.f, 0.f}, cancel.Token(), wait);
        StepFrames(3);
        EXPECT_FALSE(granted.IsCompleted()) << "icons still wait to leave";
        cancel.Cancel();
        StepFrames(60);
        EXPECT_TRUE(granted.IsCanceled()) << wait;
        EXPECT_EQ(hud->SyncRefCount(), 1) << "only the caller's hold is left";
        // Icons that were cancelled add nothing to the display; this last release copies the
        // balance, so the full 20 show all the same.
        hud->SetSyncActive(true);
        EXPECT_EQ(Shown(CurrencyType::Star), before + 20) << wait;
    }
}

} // namespace
} // namespace Quillmoor::Fablegrove::Hud::Testing
