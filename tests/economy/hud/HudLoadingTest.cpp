/*
 * Loads the HUD's configuration, its currency icons and the top and bottom HUD through the
 * service, then checks what the model and the service offer afterwards. A test first calls
 * StartContext, which sets up the services it uses, then starts a load and steps it to its end
 * with Await. The reference counts of the asset catalogue show whether what was loaded is still
 * held or has been given back, so loads and releases must balance. Failing icons and unreadable
 * configurations are covered as well.
 */
#include "economy/hud/IHudNetworkService.h"
#include "economy/hud/MockHudNetworkService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "tests/economy/hud/HudTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace Quillmoor::Fablegrove::Hud::Testing {
namespace {

using Platform::Assets::Addressables;

class HudLoadingTest : public HudTest {
protected:
    // The jitter source is global and one test replaces it; without this reset its fixed value
    // would carry over into later tests.
    ~HudLoadingTest() override { Common::ExpBackoffTools::SetJitterSource({}); }

    // Checks only that the task has ended, which a faulted one has too, so callers test for
    // success or failure themselves. A failed ASSERT leaves this helper but not the calling test.
    void Await(const Platform::Tasks::Task<>& task) {
        StepUntil(task, 2000);
        ASSERT_TRUE(task.IsCompleted());
    }
};

TEST_F(HudLoadingTest, TheConfigurationGivesEachCurrencyItsIconAndValuePerIcon) {
    StartContext();
    auto load = hud->LoadHudConfigAsync({});
    Await(load);
    EXPECT_TRUE(load.IsCompletedSuccessfully());
    const auto& configs = model->GetHudConfig()->CurrencyConfigs;
    ASSERT_EQ(configs.size(), 5u) << "keys by name in any case, or by number";
    EXPECT_EQ(configs.at(CurrencyType::Dust).ValuePerTrailItem, 10);
    EXPECT_EQ(configs.at(CurrencyType::Hard).ValuePerTrailItem, 1) << "missing: 1";
    EXPECT_EQ(model->GetCurrencyIcon(CurrencyType::Energy),
              Platform::Render::PlaceholderArt::CurrencyIcon(Platform::Render::PlaceholderArt::Currency::Energy));
    EXPECT_NE(model->GetCurrencyIcon(CurrencyType::Dust), nullptr);
    EXPECT_EQ(model->GetCurrencyIcon(CurrencyType::Token), nullptr) << "an empty address is not loaded";
    // Five entries less Token, whose address is empty, leave four icons.
    EXPECT_EQ(model->CurrencyIcons()->size(), 4u);
}

// The second load drops the icon from the model at once but keeps its hold on the asset until the
// new sprite is there. The count thus goes from 1 to 2 and back to 1, and does not touch 0 in
// between, where the asset could be unloaded.
TEST_F(HudLoadingTest, ALoadAgainKeepsTheOldIconsUntilTheNewOnesAreIn) {
    StartContext();
    auto first = hud->LoadHudConfigAsync({});
    Await(first);
    auto& catalogue = Addressables::Catalogue();
    EXPECT_EQ(catalogue.ReferenceCount("icons/energy"), 1);
    auto second = hud->LoadHudConfigAsync({});
    EXPECT_EQ(model->GetCurrencyIcon(CurrencyType::Energy), nullptr) << "none until the new sprite has arrived";
    EXPECT_EQ(catalogue.ReferenceCount("icons/energy"), 1) << "the old one is still held";
    Await(second);
    EXPECT_NE(model->GetCurrencyIcon(CurrencyType::Energy), nullptr);
    EXPECT_EQ(catalogue.ReferenceCount("icons/energy"), 1) << "the old hold given back after the new one";
}

TEST_F(HudLoadingTest, AnIconThatCannotBeLoadedIsLoggedAndTheRestLoad) {
    // Without jitter the waits between attempts are exact and add up to 8.125 seconds, within the
    // 60 * 9 steps the loop allows at 60 steps a second.
    Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
    StartContext(false, std::string(R"({"currencyConfigs": {"Energy": {"iconAsset": "icons/energy"},
                                                            "Star": {"iconAsset": "icons/missing"}}})"));
    LogIn();
    Platform::Testing::LogCapture log;
    auto load = hud->LoadHudConfigAsync({});
    // Five attempts, 1 + 1.5 + 2.25 + 3.375 seconds apart.
    for (int i = 0; i < 60 * 9 && !load.IsCompleted(); ++i) {
        Step();
    }
    // One missing icon does not fail the load as a whole; the currency is merely left without an
    // icon, and a grant for it then ends at once.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_NE(model->GetCurrencyIcon(CurrencyType::Energy), nullptr);
    EXPECT_EQ(model->GetCurrencyIcon(CurrencyType::Star), nullptr);
    EXPECT_GE(log.Count(Platform::Core::ConsoleLevel::Error, "icons/missing"), 1u);
    auto grant = hud->GrantCurrencyAsync(CurrencyType::Star, 5, {}, {});
    EXPECT_TRUE(grant.IsCompletedSuccessfully());
    EXPECT_TRUE(trail->requests.empty()) << "a currency without icon flies nothing";
}

TEST_F(HudLoadingTest, WithoutAReadableConfigurationTheLoadFails) {
    // The first text is no configuration at all, the second one that does not parse.
    for (const auto& text : {std::optional<std::string>(), std::optional<std::string>("{not json")}) {
        Platform::Testing::LogCapture log;
        StartContext(false, text);
        auto load = hud->LoadHudConfigAsync({});
        Await(load);
        EXPECT_TRUE(load.IsFaulted());
        // Takes the context down so that the next round can start a new one.
        runtime.reset();
    }
}

// A second load of a HUD that is already there adds neither an instance nor a reference. A release
// drops both, so the load after it has to build the HUD again. The landing template comes and goes
// with the top HUD.
TEST_F(HudLoadingTest, EachHudIsMadeOnceUnderTheRootAndReleasedWithItsTemplate) {
    StartContext();
    auto& catalogue = Addressables::Catalogue();
    hud->TryReleaseTopHud();
    EXPECT_EQ(hud->TopHudInstance(), nullptr) << "nothing to release";

    auto bottom = hud->LoadBottomHudAsync({});
    Await(bottom);
    auto again = hud->LoadBottomHudAsync({});
    Await(again);
    auto* root = hud->BottomHudInstance()->GetTransform().Parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetGameObject().Name(), "HudRoot");
    EXPECT_EQ(root->ChildCount(), 1u) << "one bottom HUD";
    EXPECT_EQ(catalogue.ReferenceCount("BottomHud"), 1);

    hud->TryReleaseBottomHud();
    EXPECT_EQ(hud->BottomHudInstance(), nullptr);
    EXPECT_EQ(catalogue.ReferenceCount("BottomHud"), 0);
    auto reload = hud->LoadBottomHudAsync({});
    Await(reload);
    EXPECT_NE(hud->BottomHudInstance(), nullptr) << "made again from a fresh load";
    EXPECT_EQ(catalogue.ReferenceCount("BottomHud"), 1);

    auto top = hud->LoadTopHudAsync({});
    Await(top);
    EXPECT_NE(hud->TopHudInstance(), nullptr);
    EXPECT_NE(hud->LandingAnimationTemplate(), nullptr);
    hud->TryReleaseTopHud();
    EXPECT_EQ(hud->TopHudInstance(), nullptr);
    EXPECT_EQ(hud->LandingAnimationTemplate(), nullptr);
    EXPECT_EQ(catalogue.ReferenceCount("TopHud"), 0);
    EXPECT_EQ(catalogue.ReferenceCount("Landing"), 0);
}

TEST_F(HudLoadingTest, DisposalReleasesTheIconsAndTheBottomHud) {
    StartContext();
    auto load = hud->LoadHudConfigAsync({});
    Await(load);
    auto bottom = hud->LoadBottomHudAsync({});
    Await(bottom);
    auto& catalogue = Addressables::Catalogue();
    runtime.reset();
    // The counts are read only after one more step has followed the teardown.
    Step();
    EXPECT_EQ(catalogue.ReferenceCount("icons/energy"), 0);
    EXPECT_EQ(catalogue.ReferenceCount("BottomHud"), 0);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Hud::Testing
