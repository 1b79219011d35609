/*
 * Starts a project context holding only the loading-screen installer and checks when the preloader
 * comes up by itself. Start registers the context's template and the scene for one case, then
 * creates the runtime and loads the scene. The test resolves the service afterwards, because that
 * first resolve is what creates it and, in production with the preloader enabled, puts the screen
 * up.
 */
#include "framework/common/bases/ProjectContextSettings.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "presentation/loadingscreen/LoadingScreenMonoInstaller.h"
#include "presentation/loadingscreen/LoadingScreenService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Quillmoor::Fablegrove::LoadingScreen;
using Platform::Engine::GameObject;
using Platform::Engine::SceneManager;
using Platform::Engine::Templates;

namespace {

// A project context with only the loading-screen installer, whose screens go under its "Screens" child.
class LoadingScreenInstallerTest : public Platform::Testing::EngineTest {
protected:
    LoadingScreenInstallerTest() {
        Templates::Register("LoadingPreloader", [] {
            auto root = GameObject::CreateDetached("Preloader");
            root->AddComponent<LoadingScreenView>();
            return root;
        });
    }

    // `production`: the scene's marker flag, none for a scene without a marker.
    void Start(std::optional<bool> production, bool showPreloader) {
        // Registered again for each case, since the factory carries that case's preloader setting.
        // The cases rely on the latest registration being the one used.
        Templates::Register("ProjectContext", [showPreloader] {
            auto root = GameObject::CreateDetached("ProjectContext");
            root->AddComponent<Platform::Di::ProjectContext>();
            auto& installer = root->AddComponent<LoadingScreenMonoInstaller>();
            installer.Config.LoadingScreens = {{LoadingScreenType::Preloader, "LoadingPreloader"}};
            // A named child serves as the root, so the test can tell from the parent's name that
            // the configured place was used.
            installer.Config.LoadingScreenRoot = &GameObject::Create("Screens", *root).GetTransform();
            installer.Config.ShowPreloader = showPreloader;
            return root;
        });
        // The runtime comes after its template is registered and before the scene loads, so both
        // are ready when the context is needed.
        runtime.emplace(engine);
        SceneManager::RegisterScene("Test", [production](Platform::Engine::Scene&) {
            // Without a value no marker object is created, which differs from a marker whose flag
            // is false. Both must leave the preloader down.
            if (production) {
                GameObject::Create("Settings")
                    .AddComponent<Quillmoor::Fablegrove::Common::ProjectContextSettings>()
                    .IsProductionProjectContextRequired = *production;
            }
        });
        SceneManager::LoadScene("Test");
    }

    Platform::Testing::LogCapture log;
    std::optional<Platform::Di::ContextRuntime> runtime;
};

} // namespace

TEST_F(LoadingScreenInstallerTest, OnlyProductionPutsThePreloaderUpWhenTheServiceIsMade) {
    struct Case {
        const char* name;
        std::optional<bool> production;
        bool showPreloader;
        bool preloaderUp;
    };
    const Case cases[] = {
        {"production", true, true, true},
        {"a marker with its flag cleared", false, true, false},
        {"a scene without a marker", std::nullopt, true, false},
        {"production with the preloader turned off", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous case's context before its template and scene are registered anew.
        runtime.reset();
        Start(c.production, c.showPreloader);
        auto& project = runtime->ProjectContainer();
        // Made on first use, not with the context.
        EXPECT_EQ(Platform::Engine::FindObjectOfType<LoadingScreenView>(), nullptr);

        auto service = project.Resolve<LoadingScreenService>();
        ASSERT_NE(service, nullptr);
        // Both bindings must lead to one object. The cast is needed because the interface part may
        // lie at another address than the whole object.
        EXPECT_EQ(project.Resolve<ILoadingScreenService>().get(), static_cast<ILoadingScreenService*>(service.get()));
        // The preloader is no request, so the count is zero whether it is up or not.
        EXPECT_EQ(service->ShowCount(), 0);
        if (!c.preloaderUp) {
            EXPECT_EQ(service->Instance(), nullptr);
            EXPECT_EQ(service->ActiveType(), std::nullopt);
            continue;
        }
        ASSERT_NE(service->Instance(), nullptr);
        EXPECT_EQ(service->ActiveType(), LoadingScreenType::Preloader);
        auto* parent = service->Instance()->GetTransform().Parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->GetGameObject().Name(), "Screens");
        // Nobody asked for it, so the first hide takes it away.
        service->Hide();
        EXPECT_EQ(service->Instance(), nullptr);
    }
}
