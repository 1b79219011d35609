#pragma once

#include "platform/core/Subscription.h"
#include "platform/di/Forward.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class Engine;
class GameObject;
class Scene;
} // namespace Platform::Engine

namespace Platform::Di {

// Marks the object whose installers build a context: the mono installers on it and under it (in
// hierarchy order), then the plain installers in `Installers`.
class Context : public Engine::Component {
public:
    std::vector<std::shared_ptr<Installer>> Installers;

    // Runs every installer of the context into `container`.
    void InstallInto(DiContainer& container);
};

// A scene's context: its container's parent is the project container; disposed with the scene.
class SceneContext final : public Engine::ComponentT<SceneContext, Context> {};

// The process-wide context, built from the template registered under ProjectContextRuntime's address
// when the first scene loads; it survives every later scene load.
class ProjectContext final : public Engine::ComponentT<ProjectContext, Context> {};

// A context of an object of its own and the objects under it, such as a screen made from a template. When
// an instantiator injects a tree that holds one, the context builds a container whose parent is that
// instantiator's: its installers run (the mono installers on its object and under it, up to the next such
// context, then `Installers`), the objects from its own down are injected from the new container, which
// then initialises. The container ticks while the object updates and is disposed when the object goes.
// The mono installers under it belong to it alone: a scene's context or an outer one never runs them.
class GameObjectContext final : public Engine::ComponentT<GameObjectContext, Context> {
public:
    GameObjectContext() = default;
    // A copy keeps the installers and starts without a container.
    GameObjectContext(const GameObjectContext& other) : ComponentT(other) {}
    ~GameObjectContext() override;

    // Null until the object was injected, and after the container was disposed.
    DiContainer* Container() const noexcept;

    // Builds the container under `parent` and injects the tree from it; nothing when already built. The
    // instantiator calls it for every such context it meets.
    void Build(DiContainer& parent);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Runtime {
        // Shared only so that this header need not know the container.
        std::shared_ptr<DiContainer> container;
        bool built = false;
    };
    Engine::PerInstance<Runtime> _runtime;
};

// Builds and drives the contexts of one engine: the project context when the first scene loads, a scene
// context for every scene with a SceneContext (injecting the scene's components before their Awake), the
// container ticks in the frame's container phase and late ticks in its late-update phase, and disposal of
// a scene's context when the scene goes.
class ContextRuntime {
public:
    static constexpr const char* DefaultProjectContextAddress = "ProjectContext";

    explicit ContextRuntime(Engine::Engine& engine, std::string projectContextAddress = DefaultProjectContextAddress);
    ContextRuntime(const ContextRuntime&) = delete;
    ContextRuntime& operator=(const ContextRuntime&) = delete;
    // Disposes the scene contexts, then the project context.
    ~ContextRuntime();

    static ContextRuntime* Current() noexcept;

    // The project container, built on first use.
    DiContainer& ProjectContainer();
    // The container of the active scene's context, or the project container when it has none.
    DiContainer& ActiveContainer();
    DiContainer* SceneContainer(const Engine::Scene& scene);

private:
    void EnsureProjectContext();
    void OnSceneLoading(Engine::Scene& scene);
    void OnSceneUnloaded(Engine::Scene& scene);
public:
    // What every context's container gets before its installers run: its own instantiator.
    static void BindCommon(DiContainer& container);

private:
    ContextRuntime* _previous;
    std::string _projectContextAddress;
    std::unique_ptr<DiContainer> _project;
    bool _projectInitialized = false;
    std::map<const Engine::Scene*, std::unique_ptr<DiContainer>> _scenes;
    std::vector<Core::Subscription> _subscriptions;
};

} // namespace Platform::Di
