/*
 * Gives view tests a ready world in which asset loads can be scripted and views are injected. The
 * constructor registers a project context whose installer binds fake analytics, loads an empty
 * scene, builds the instantiator from the project container and puts the scripted provider into
 * the shared catalogue. CreateView then uses that instantiator to add injected components to new
 * objects.
 */
#pragma once

#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/FakeAssetProvider.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Testing {

// A loaded scene under a project context with analytics, an instantiator that injects views, a scripted
// asset provider and jitter-free back-off.
class AssetViewTest : public Platform::Testing::EngineTest {
protected:
    // The template is registered before the scene loads and before the container is asked for,
    // because the analytics binding arrives through that template's installer. Both runtime and
    // provider are members with initialisers, so they exist before this body runs.
    AssetViewTest() {
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        Platform::Engine::Templates::Register("ProjectContext", [] {
            auto root = Platform::Engine::GameObject::CreateDetached("ProjectContext");
            root->AddComponent<Platform::Di::ProjectContext>().Installers.push_back(
                std::make_shared<AnalyticsInstaller>());
            return root;
        });
        Platform::Engine::SceneManager::RegisterScene("Test", [](Platform::Engine::Scene&) {});
        Platform::Engine::SceneManager::LoadScene("Test");
        instantiator = std::make_shared<Platform::Di::Instantiator>(runtime->ProjectContainer());
        Catalogue().SetProvider(provider);
    }
    // The jitter source is static and outlasts the fixture, so it is emptied here; otherwise later
    // tests would keep the zero jitter.
    ~AssetViewTest() override { Common::ExpBackoffTools::SetJitterSource({}); }

    static Platform::Assets::AssetCatalogue& Catalogue() { return Platform::Assets::Addressables::Catalogue(); }

    // A view added at run time, injected like one created from a template.
    template <class View>
    View& CreateView(const std::string& name) {
        return instantiator->InstantiateComponent<View>(Platform::Engine::GameObject::Create(name));
    }

    // Built in place from the base class's engine and declared before instantiator, so it is
    // destroyed after the instantiator that was made from its container.
    std::optional<Platform::Di::ContextRuntime> runtime{std::in_place, engine};
    std::shared_ptr<Platform::Di::Instantiator> instantiator;
    std::shared_ptr<Platform::Assets::FakeAssetProvider> provider =
        std::make_shared<Platform::Assets::FakeAssetProvider>();

private:
    class AnalyticsInstaller final : public Platform::Di::Installer {
    public:
        void InstallBindings(Platform::Di::DiContainer& container) override {
            container.Bind<Analytics::IAnalyticsService>().FromInstance(std::make_shared<FakeAnalyticsService>());
        }
    };
};

} // namespace Quillmoor::Fablegrove::Testing
