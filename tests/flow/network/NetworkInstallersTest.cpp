/*
 * Checks which network services the project context offers in production and outside it. The
 * constructor registers a builder that adds the same installers in both cases; Load then picks the
 * mode, and the tests look at what the resulting container can resolve. Production has both
 * clients and the consent service, while the other mode keeps just the plain HTTP client.
 */
#include "flow/consent/ConsentMonoInstaller.h"
#include "flow/consent/IConsentService.h"
#include "flow/network/ApiRequestService.h"
#include "flow/network/HttpRequestService.h"
#include "flow/network/NetworkMonoInstaller.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "presentation/dialogs/DialogMonoInstaller.h"
#include "tests/framework/common/bases/ProjectContextTest.h"

#include <gtest/gtest.h>
#include <memory>

namespace Quillmoor::Fablegrove::Network::Testing {
namespace {

using namespace Platform::Engine;

// The project context as the game builds it, with the server access and the consent step.
class NetworkInstallersTest : public Fablegrove::Testing::ProjectContextTest {
protected:
    // Registers a builder function, so the installers are added when the context is built and not
    // here. The consent installer is given its dialog reference in code, since no scene or prefab
    // supplies one.
    NetworkInstallersTest() {
        RegisterProjectContext([](GameObject& root, Platform::Di::ProjectContext&) {
            root.AddComponent<Common::CommonMonoInstaller>();
            root.AddComponent<Analytics::AnalyticsMonoInstaller>();
            root.AddComponent<Orchestration::OrchestrationMonoInstaller>();
            root.AddComponent<Dialogs::DialogMonoInstaller>();
            root.AddComponent<NetworkMonoInstaller>();
            root.AddComponent<Consent::ConsentMonoInstaller>().ConsentDialogReference =
                Platform::Assets::AssetReference("ConsentDialog");
        });
    }
};

// TryResolve gives null for a type that isn't bound, so it can show that HttpRequestService is
// hidden behind its interface. ApiRequestService differs: it is bound under both its class and its
// interface.
TEST_F(NetworkInstallersTest, ProductionBindsBothClientsAndTheConsentStep) {
    auto& project = Load(true);
    auto http = project.Resolve<IHttpRequestService>();
    EXPECT_NE(std::dynamic_pointer_cast<HttpRequestService>(http), nullptr);
    EXPECT_EQ(project.TryResolve<HttpRequestService>(), nullptr) << "bound under its interface only";

    auto api = project.Resolve<ApiRequestService>();
    ASSERT_NE(api, nullptr);
    // The cast turns the class pointer into the interface pointer before comparing, so equal
    // addresses mean one object behind both bindings.
    EXPECT_EQ(project.Resolve<IApiRequestService>().get(), static_cast<IApiRequestService*>(api.get()));
    EXPECT_EQ(project.Resolve<ApiRequestService>(), api) << "one instance";
    EXPECT_NO_THROW(api->CancelWithService()) << "initialised with the context";

    EXPECT_NE(project.TryResolve<Consent::IConsentService>(), nullptr);
}

// The installers are the same as in production, so the missing bindings come from the mode passed
// to Load.
TEST_F(NetworkInstallersTest, OutsideProductionOnlyPlainHttpIsBound) {
    auto& project = Load(false);
    EXPECT_NE(project.TryResolve<IHttpRequestService>(), nullptr);
    EXPECT_EQ(project.TryResolve<IApiRequestService>(), nullptr);
    EXPECT_EQ(project.TryResolve<ApiRequestService>(), nullptr);
    EXPECT_EQ(project.TryResolve<Consent::IConsentService>(), nullptr);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Network::Testing
