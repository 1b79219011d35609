/*
 * Runs the game from its start scene into the lobby and checks how the HUD follows the player's
 * balance. The fixture creates the debug panel, loads the scenes and steps frames until the bottom
 * bar exists. The tests then trigger grants through debug options and compare two things that move
 * apart for a while: the balance model, which changes at once, and the counter texts, which catch
 * up over the following frames.
 */
#include "app/GameSetup.h"
#include "economy/balance/BalanceModel.h"
#include "economy/hud/BottomHudView.h"
#include "economy/hud/HudCurrencyView.h"
#include "economy/hud/HudService.h"
#include "economy/inventory/IInventoryService.h"
#include "economy/reward/GenericRewardDialogView.h"
#include "economy/reward/RewardService.h"
#include "flow/reward/IRewardProcessor.h"
#include "platform/assets/Addressables.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Platform::Engine;
using namespace Quillmoor::Fablegrove;

namespace {

// The game from its start scene to the lobby placeholder, with the configuration the build carries.
class LobbyHudTest : public Platform::Testing::EngineTest {
protected:
    LobbyHudTest() {
        // Created before any scene loads, and reached by the tests through its global instance to
        // find the options they invoke.
        Platform::DebugPanel::DebugPanel::Create();
        Platform::Assets::Addressables::Catalogue().SetRootFolder(FG_BUILD_ASSETS_DIR);
        Fablegrove::App::RegisterTemplatesAndScenes();
        SceneManager::LoadScene(Fablegrove::App::StartScene);
        StepFrames(2);
        SceneManager::LoadScene(Fablegrove::App::MainScene);
        hud = contexts.ProjectContainer().Resolve<Hud::HudService>();
        // Stops as soon as the bar exists, and after 120 frames at the latest, so a bar that fails
        // to appear ends in a failed check and not in an endless loop.
        for (int i = 0; i < 120 && !hud->BottomHudInstance(); ++i) {
            Step();
        }
        // The bar's first frame.
        Step();
    }
    // The destructor body runs before the members are destroyed, so the panel goes while the HUD
    // service and the contexts still exist.
    ~LobbyHudTest() override { Platform::DebugPanel::DebugPanel::Destroy(); }

    // Finds a counter by its object name, so "Hard" looks for "CounterHard". Nothing is checked on
    // the way: the top HUD must be up and the name must exist. The reference is good only while
    // that HUD instance lives.
    Hud::HudCurrencyView& Counter(const std::string& name) const {
        return *hud->TopHudInstance()
                    ->GetTransform()
                    .Find("Counter" + name)
                    ->GetGameObject()
                    .GetComponent<Hud::HudCurrencyView>();
    }

    Platform::Testing::TempDataFolder data;
    Platform::Di::ContextRuntime contexts{engine};
    // Held here so that the service can still be asked about its instances after the lobby is
    // left. Declared last, it is released before the contexts it was resolved from.
    std::shared_ptr<Hud::HudService> hud;
};

TEST_F(LobbyHudTest, TheLobbyShowsTheFiveCountersAndTheBarAndGivesThemBackWhenLeft) {
    ASSERT_NE(hud->TopHudInstance(), nullptr);
    ASSERT_NE(hud->BottomHudInstance(), nullptr);
    EXPECT_EQ(hud->TopHudInstance()->GetComponentsInChildren<Hud::HudCurrencyView>().size(), 5u);
    EXPECT_EQ(hud->BottomHudInstance()->GetComponent<Hud::BottomHudView>()->ShownMode(), Hud::HudMode::Home);
    auto& energy = Counter("Energy");
    EXPECT_EQ(energy.ValueText->Value, "45/100");
    EXPECT_TRUE(energy.IsTimerShown()) << "a refilling currency below its cap counts down";
    EXPECT_EQ(Counter("Hard").ValueText->Value, "120");

    // Leaving the lobby takes the HUD instances away, so the counter reference above must not be
    // used from here on.
    SceneManager::LoadScene(Fablegrove::App::StartScene);
    StepFrames(2);
    EXPECT_EQ(hud->TopHudInstance(), nullptr);
    EXPECT_EQ(hud->BottomHudInstance(), nullptr);
}

TEST_F(LobbyHudTest, TheDebugOptionGrantsAndTheCounterCountsUpAsTheIconsLand) {
    auto balance = contexts.ProjectContainer().Resolve<Balance::BalanceModel>();
    auto option = Platform::DebugPanel::DebugPanel::Instance()->FindOption("Grant Hard", "Hud");
    ASSERT_NE(option, nullptr);
    auto& hard = Counter("Hard");
    option->Invoke();
    // The model has the full grant, 120 + 45, before a single frame is stepped.
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Hard), 165);
    // Keeps each new text the counter shows, beginning with the one right after the grant; a
    // counter that jumped at once would start the list with 165.
    std::vector<std::string> shown{hard.ValueText->Value};
    // Runs all 240 frames even once 165 is reached, so a counter that moved past it would be
    // caught by the check on the last text.
    for (int i = 0; i < 240; ++i) {
        Step();
        if (hard.ValueText->Value != shown.back()) {
            shown.push_back(hard.ValueText->Value);
        }
    }
    EXPECT_EQ(shown.front(), "120");
    EXPECT_EQ(shown.back(), "165");
    // A single jump would leave two entries, 120 and 165; more than five means at least five
    // separate changes.
    EXPECT_GT(shown.size(), 5u) << "the amount arrives icon by icon";
    EXPECT_TRUE(hud->IsSyncActive());
}

TEST_F(LobbyHudTest, ARewardDialogFromTheDebugPanelFliesItsCurrenciesIntoTheHud) {
    auto& project = contexts.ProjectContainer();
    // Both lookups must give the same object, not merely the same type: a second instance, or
    // another class behind the interface, fails the comparison.
    EXPECT_EQ(std::dynamic_pointer_cast<Reward::RewardService>(project.Resolve<Reward::IRewardProcessor>()),
              project.Resolve<Reward::RewardService>())
        << "the deeplinks reach the reward service";
    EXPECT_NE(project.TryResolve<Inventory::IInventoryService>(), nullptr) << "the bag is in the game";

    auto balance = project.Resolve<Balance::BalanceModel>();
    auto option = Platform::DebugPanel::DebugPanel::Instance()->FindOption("Show energy reward", "Reward");
    ASSERT_NE(option, nullptr);
    auto& energy = Counter("Energy");
    option->Invoke();
    // The 50 energy is credited when the dialog is requested, 45 to 95, not when it is collected.
    EXPECT_EQ(balance->GetCurrencyValue(Balance::CurrencyType::Energy), 95);
    EXPECT_FALSE(hud->IsSyncActive()) << "the HUD holds the old value while the dialog is up";
    Reward::GenericRewardDialogView* dialog = nullptr;
    // Waits for the dialog to accept input and not just to exist, for 60 frames at most.
    for (int i = 0; i < 60 && !(dialog && dialog->IsInputActive()); ++i) {
        Step();
        dialog = FindObjectOfType<Reward::GenericRewardDialogView>();
    }
    ASSERT_NE(dialog, nullptr);
    // Only the start of the name is compared, so a suffix on the instance's name does no harm.
    EXPECT_EQ(dialog->GetGameObject().Name().rfind("EnergyRewardDialog", 0), 0u);
    EXPECT_EQ(energy.ValueText->Value, "45/100");

    // Raises the click event directly, without a pointer. The dialog closes in the frames that
    // follow, so its raw pointer is not used again.
    dialog->CollectButton->OnClick.Raise();
    std::vector<std::string> shown{energy.ValueText->Value};
    for (int i = 0; i < 300; ++i) {
        Step();
        if (energy.ValueText->Value != shown.back()) {
            shown.push_back(energy.ValueText->Value);
        }
    }
    EXPECT_EQ(shown.back(), "95/100");
    EXPECT_GT(shown.size(), 5u) << "the amount arrives icon by icon";
    EXPECT_TRUE(hud->IsSyncActive());
    EXPECT_EQ(FindObjectOfType<Reward::GenericRewardDialogView>(), nullptr) << "the dialog closed";
}

} // namespace
