#pragma once

#include "platform/core/Event.h"
#include "platform/engine/FoundObjects.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform::Engine {

class Component;
class GameObject;
class Scene;
class Transform;

// The scene state of one Engine: its scenes, the components waiting for Start, the objects waiting for
// removal, and the registered scene and template builders. Each Engine owns one, so a fresh engine is a
// fresh world. Game code reaches it through GameObject, SceneManager, Templates and Application; the
// lifecycle operations are public for those classes and for the engine's own parts (renderer, input).
class World {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using TemplateBuilder = std::function<std::shared_ptr<GameObject>()>;
    using BeforeAwake = std::function<void(GameObject&)>;
    using CloneMap = Detail::RefTracker::Map;

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The world of Engine::Current(); throws InvalidOperationException when no engine runs.
    static World& Current();
    static World* TryCurrent() noexcept;

    Scene& ActiveScene() noexcept { return *_activeScene; }
    Scene& PersistentScene() noexcept { return *_persistentScene; }
    // The active scene, then the persistent one.
    std::vector<Scene*> LoadedScenes() const;

    // Frame phases, run by Engine::Step.
    void RunPendingStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDeferredDestroys();
    // Destroys every object (their hooks run) while the engine is still current; the engine calls it
    // before it goes.
    void Shutdown();

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    void LoadScene(const std::string& name);
    bool IsLoadingScene() const noexcept { return _loading; }
    Core::Event<Scene&> SceneLoading;
    Core::Event<Scene&> SceneLoaded;
    Core::Event<Scene&> SceneUnloaded;

    // Templates.
    void RegisterTemplate(const std::string& address, TemplateBuilder builder);
    bool HasTemplate(const std::string& address) const;
    GameObject& GetTemplate(const std::string& address);
    GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays,
                            const BeforeAwake& beforeAwake, CloneMap* cloneMap = nullptr);

    // Application state.
    bool IsPaused() const noexcept { return _paused; }
    bool IsFocused() const noexcept { return _focused; }
    // Return false when the state did not change (no hook ran).
    bool SendApplicationPause(bool paused);
    bool SendApplicationFocus(bool focused);
    // Runs OnGUI of every running component, in hierarchy order; the immediate GUI's owner calls it once
    // per pass while a GUI backend is set.
    void SendGui();
    bool IsQuitRequested() const noexcept { return _quitRequested; }
    void RequestQuit() noexcept { _quitRequested = true; }

    // Lifecycle operations behind GameObject, Component and Transform.
    void AddRoot(Scene& scene, const std::shared_ptr<GameObject>& object);
    // Needs no engine unless the object is active in the hierarchy (template parts are built without one).
    static void AttachComponent(GameObject& object, std::shared_ptr<Component> component,
                                const std::function<void(Component&)>& setup = {});
    void SetEnabled(Component& component, bool enabled);
    // Recomputes "active in hierarchy" under `object` and runs the hooks of what changed.
    void RefreshActivation(GameObject& object);
    // Structural move only (no hooks): under `parent`, or a root of the object's scene when null.
    void Reparent(GameObject& object, Transform* parent);
    void MoveToScene(GameObject& root, Scene& scene);
    void Destroy(GameObject& object, bool immediate);
    void Destroy(Component& component, bool immediate);

    // The lookups' answers kept against Detail::StructureVersion (FindObjectsOfType, Camera::Main).
    Detail::FoundObjects& FoundCache(const std::type_info& type, bool includeInactive) {
        return _found[{std::type_index(type), includeInactive}];
    }

private:
    static std::unique_ptr<Scene> NewScene(std::string name, bool dormant);
    static void CollectTree(GameObject& root, std::vector<std::shared_ptr<GameObject>>& out);
    static void SetSceneRecursive(GameObject& root, Scene* scene);
    static bool ParentActive(const GameObject& object);
    static void Recompute(GameObject& object, bool parentActive, std::vector<std::shared_ptr<GameObject>>& changed);
    static void CollectRunning(const GameObject& object, std::vector<std::shared_ptr<Component>>& out);
    void Activate(Component& component);
    void TryEnable(Component& component);
    void TryDisable(Component& component);
    void Release(GameObject& object);
    void RemoveComponent(Component& component);
    void UnloadActiveScene();
    void DoLoadScene(const std::string& name);
    std::shared_ptr<GameObject> CloneTree(const GameObject& source, CloneMap& map);
    // Components whose OnEnable ran, in hierarchy order over the loaded scenes.
    std::vector<std::shared_ptr<Component>> RunningComponents() const;

    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::vector<std::unique_ptr<Scene>> _unloadedScenes;
    std::vector<std::weak_ptr<Component>> _pendingStarts;
    std::vector<std::weak_ptr<Component>> _pendingComponentRemovals;
    std::vector<std::weak_ptr<GameObject>> _pendingObjectRemovals;
    // Moved to the persistent scene while their scene was being built: they wake with that scene.
    std::vector<std::weak_ptr<GameObject>> _wakeWithScene;

    std::map<std::string, SceneBuilder> _sceneBuilders;
    struct TemplateEntry {
        TemplateBuilder builder;
        std::shared_ptr<GameObject> built;
        bool building = false;
    };
    std::map<std::string, TemplateEntry> _templates;

    std::map<std::pair<std::type_index, bool>, Detail::FoundObjects> _found;

    bool _loading = false;
    std::optional<std::string> _queuedLoad;
    bool _paused = false;
    bool _focused = true;
    bool _quitRequested = false;
    bool _shutDown = false;
};

} // namespace Platform::Engine
