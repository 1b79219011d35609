#pragma once

#include "framework/common/bases/ProjectContextSettings.h"
#include "platform/di/Context.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Templates.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>

namespace Quillmoor::Fablegrove::Testing {

// For installer tests: a project context made from the installers a test puts on it, built by loading a
// scene whose settings marker asks for production bindings or not.
class ProjectContextTest : public Platform::Testing::EngineTest {
protected:
    // `addInstallers` puts the installers on the context's root object (plain ones into the context's list).
    static void RegisterProjectContext(
        std::function<void(Platform::Engine::GameObject& root, Platform::Di::ProjectContext& context)> addInstallers) {
        Platform::Engine::Templates::Register(Platform::Di::ContextRuntime::DefaultProjectContextAddress,
                                              [addInstallers = std::move(addInstallers)] {
                                                  auto root = Platform::Engine::GameObject::CreateDetached("Installers");
                                                  auto& context = root->AddComponent<Platform::Di::ProjectContext>();
                                                  addInstallers(*root, context);
                                                  return root;
                                              });
    }

    // Loads the scene and returns the project container it built.
    Platform::Di::DiContainer& Load(bool production) {
        Platform::Engine::SceneManager::RegisterScene("Test", [production](Platform::Engine::Scene&) {
            Platform::Engine::GameObject::Create("Settings")
                .AddComponent<Common::ProjectContextSettings>()
                .IsProductionProjectContextRequired = production;
        });
        Platform::Engine::SceneManager::LoadScene("Test");
        return runtime->ProjectContainer();
    }

    // What a feature's installer binds in production: one service and one model, each under its class and
    // its interface, the real network service under its interface only, and the service initialised with
    // the context.
    template <class TService, class IService, class TModel, class IModel, class TNetworkService, class INetworkService>
    static void ExpectFeatureBindings(Platform::Di::DiContainer& project) {
        auto service = project.Resolve<TService>();
        EXPECT_EQ(project.Resolve<IService>().get(), static_cast<IService*>(service.get()));
        auto model = project.Resolve<TModel>();
        EXPECT_EQ(project.Resolve<IModel>().get(), static_cast<IModel*>(model.get()));
        EXPECT_NE(std::dynamic_pointer_cast<TNetworkService>(project.Resolve<INetworkService>()), nullptr);
        EXPECT_EQ(project.TryResolve<TNetworkService>(), nullptr) << "bound under its interface only";
        EXPECT_NO_THROW(service->CancelWithService()) << "initialised with the context";
    }

    // A feature bound in production only: nothing of it outside.
    template <class... Interfaces>
    static void ExpectNothingBound(Platform::Di::DiContainer& project) {
        (ExpectNotBound<Interfaces>(project), ...);
    }
    template <class T>
    static void ExpectNotBound(Platform::Di::DiContainer& project) {
        EXPECT_EQ(project.TryResolve<T>(), nullptr) << Platform::Core::TypeName<T>();
    }

    Platform::Testing::TempDataFolder data;
    std::optional<Platform::Di::ContextRuntime> runtime{std::in_place, engine};
};

} // namespace Quillmoor::Fablegrove::Testing
