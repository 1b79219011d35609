/*
 * Loads a project context with the notification installer in it and checks what the installer
 * binds, once for production and once outside it. The fixture registers a callback that adds the
 * fake settings, the network foundations, the balance and the installer under test; the argument
 * of Load picks the case. The first test then follows one reminder from the loaded definitions
 * through a balance change and a focus loss to a sent notification. Installer and test share one
 * fake centre, so the test reads there what was sent and cancelled.
 */
#include "economy/localnotification/LocalNotificationInstaller.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceMonoInstaller.h"
#include "flow/localnotification/ILocalNotificationNetworkService.h"
#include "flow/localnotification/LocalNotificationModel.h"
#include "flow/localnotification/LocalNotificationService.h"
#include "flow/localnotification/MockLocalNotificationNetworkService.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/flow/localnotification/LocalNotificationTestSupport.h"
#include "tests/flow/network/FeatureInstallers.h"
#include "tests/framework/common/bases/ProjectContextTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace Quillmoor::Fablegrove::LocalNotification::Testing {
namespace {

using Platform::Engine::GameObject;

// The player's settings, which the settings installer binds with the engagement service in the game.
class FakeSettingsInstaller final : public Platform::Di::Installer {
public:
    explicit FakeSettingsInstaller(std::shared_ptr<Settings::ISettingsService> settings)
        : _settings(std::move(settings)) {}
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<Settings::ISettingsService>().FromInstance(_settings);
    }

private:
    std::shared_ptr<Settings::ISettingsService> _settings;
};

class LocalNotificationInstallerTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    // Members are initialised before this body runs, so settings and centre exist by the time the
    // callback captures this. The registration has to come before a test calls Load.
    LocalNotificationInstallerTest() {
        RegisterProjectContext([this](GameObject& root, Platform::Di::ProjectContext& context) {
            context.Installers.push_back(std::make_shared<FakeSettingsInstaller>(settings.settings));
            Network::Testing::AddFeatureFoundations(root);
            root.AddComponent<Balance::BalanceMonoInstaller>();
            auto& installer = root.AddComponent<LocalNotificationInstaller>();
            installer.NotificationsJson = ShippedDefinitions();
            // Hands out the fixture's own centre, which is why the test below can compare the
            // resolved centre by pointer.
            installer.CentreTemplate = [this] { return centre; };
        });
    }

    Settings::Testing::SettingsRig settings;
    std::shared_ptr<Platform::Notifications::FakeNotificationCentre> centre =
        std::make_shared<Platform::Notifications::FakeNotificationCentre>();
};

TEST_F(LocalNotificationInstallerTest, ProductionBindsTheServiceOnTheCentreAndTheRemindersFromTheStart) {
    auto& project = Load(true);
    auto service = project.Resolve<LocalNotificationService>();
    EXPECT_EQ(project.Resolve<Platform::Notifications::INotificationCentre>(), centre);
    EXPECT_NE(std::dynamic_pointer_cast<MockLocalNotificationNetworkService>(
                  project.Resolve<ILocalNotificationNetworkService>()),
              nullptr);
    // Checked before GetDataAsync is called, so the channel cannot depend on the loading.
    EXPECT_TRUE(centre->channels.contains("Default")) << "initialised with the context";

    // The loading brings the shipped definitions; the reminders were made at the start and act on the balance.
    auto load = service->GetDataAsync();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    auto balance = project.Resolve<Balance::BalanceModel>();
    balance->SetBalanceConfig({{Balance::CurrencyType::Energy, Balance::Testing::Config(120'000, 50)}});
    // The balance has to change before the focus goes, since the one notification expected below
    // belongs to the energy reminder.
    balance->AdjustCurrencyValue(Balance::CurrencyType::Energy, -5);
    Platform::Engine::Application::NotifyFocus(false);
    // An assertion that stops the test, because sent[0] is read below and an empty list has no
    // such element.
    ASSERT_EQ(centre->sent.size(), 1u);
    LocalNotification energy;
    // The title is compared with the loaded definition, so a new wording in the shipped
    // definitions does not break the test.
    ASSERT_TRUE(project.Resolve<LocalNotificationModel>()->TryGetNotification("EnergyIsFull", energy));
    EXPECT_EQ(centre->sent[0].Content.Title, energy.Title);
    Platform::Engine::Application::NotifyFocus(true);
    EXPECT_EQ(centre->cancelled.size(), 1u);
}

TEST_F(LocalNotificationInstallerTest, OutsideProductionNothingIsBound) {
    ExpectNothingBound<LocalNotificationService, LocalNotificationModel, ILocalNotificationNetworkService,
                       Platform::Notifications::INotificationCentre>(Load(false));
}

} // namespace
} // namespace Quillmoor::Fablegrove::LocalNotification::Testing
