#pragma once

#include "framework/analytics/IAnalyticsService.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Installer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/trails/TrailItemView.h"
#include "presentation/trails/TrailMonoInstaller.h"
#include "presentation/trails/TrailService.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Trails::Testing {

// A token template: the token on its own object, its sprite renderer on a child.
inline TrailItemView& BuildToken(Platform::Engine::GameObject& object) {
    auto& view = object.AddComponent<TrailItemView>();
    auto& icon = Platform::Engine::GameObject::Create("Icon", object);
    view.Icon = &icon.AddComponent<Platform::Render::SpriteRenderer>();
    return view;
}

// A landing animation: an object with nothing on it, found by its name.
inline Trails::ObjectTemplate LandingTemplate() {
    static const auto landing = Platform::Engine::GameObject::CreateDetached("Landing");
    return landing;
}

class TrailAnalyticsInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override {
        container.Bind<Analytics::IAnalyticsService>().FromInstance(
            std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
    }
};

// A project context with the trail installer: tokens made from an inactive template under the context,
// waiting under "Tokens", no camera (screen points are world points). The default tuning: 1 second, half
// of it for launches at most 0.1 s apart, no scatter, straight flights, at most 20 tokens.
class TrailServiceTest : public Platform::Testing::EngineTest {
protected:
    static inline const TrailConfig DefaultConfig{1.f, 0.f, 0.5f, 0.f, 0.f, 0.1f, 20};

    TrailServiceTest() {
        using namespace Platform::Engine;
        Templates::Register("ProjectContext", [] {
            auto root = GameObject::CreateDetached("ProjectContext");
            root->AddComponent<Platform::Di::ProjectContext>().Installers.push_back(
                std::make_shared<TrailAnalyticsInstaller>());
            auto& tokenTemplate = GameObject::Create("TokenTemplate", *root);
            tokenTemplate.SetActive(false);
            auto& installer = root->AddComponent<TrailMonoInstaller>();
            installer.TrailItemTemplate = &BuildToken(tokenTemplate);
            installer.TrailItemPoolRoot = &GameObject::Create("Tokens", *root).GetTransform();
            installer.TrailServiceConfig.DefaultTrailConfig = DefaultConfig;
            installer.TrailServiceConfig.SpeedUpTimeScale = 2.f;
            return root;
        });
        runtime.emplace(engine);
        SceneManager::RegisterScene("Test", [](Scene&) {});
        SceneManager::LoadScene("Test");
        trails = std::dynamic_pointer_cast<TrailService>(Project().Resolve<ITrailService>());
        pool = Project().Resolve<TrailItemView::Pool>();
    }
    ~TrailServiceTest() override { runtime.reset(); }

    Platform::Di::DiContainer& Project() { return runtime->ProjectContainer(); }

    std::optional<Platform::Di::ContextRuntime> runtime;
    std::shared_ptr<TrailService> trails;
    std::shared_ptr<TrailItemView::Pool> pool;
    SpritePtr sprite = Platform::Render::PlaceholderArt::CurrencyIcon(Platform::Render::PlaceholderArt::Currency::Star);
};

} // namespace Quillmoor::Fablegrove::Trails::Testing
