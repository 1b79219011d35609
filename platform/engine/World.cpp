/*
 * Runs the life of scene objects: it activates, starts, updates, destroys, loads and clones them.
 * State changes come in two steps, first the flags and lists, then the hooks, because a hook may
 * call back into the world and must find it consistent. Work lists are copied or swapped out
 * before hooks run, and entries are checked again before their call. Removal is mostly deferred:
 * Destroy marks objects and queues them, and RunDeferredDestroys detaches them later. Starts must
 * run before updates, since Update and LateUpdate skip components that have not started.
 */
#include "platform/engine/World.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

#include <typeinfo>
#include <utility>

namespace Platform::Engine {

using Core::InvalidOperationException;

namespace {

void ReportHookFailure(Component& component, const char* hook, const std::exception_ptr& error) {
    const std::string objectName = component.HasGameObject() ? component.GetGameObject().Name() : std::string("?");
    Core::Console::Error(Core::ExceptionTypeName(error) + " in " + component.TypeName() + "." + hook + " on '" +
                         objectName + "': " + Core::ExceptionMessage(error));
}

// One failing hook must not stop the frame or the other components.
template <class Call>
void Guarded(Component& component, const char* hook, Call&& call) {
    try {
        call();
    } catch (...) {
        ReportHookFailure(component, hook, std::current_exception());
    }
}

auto HandlerFailureLog(const char* eventName) {
    return [eventName](const std::exception_ptr& error) {
        Core::Console::Error(std::string(eventName) + " handler failed: " + Core::ExceptionTypeName(error) + ": " +
                             Core::ExceptionMessage(error));
    };
}

// Works only for objects already owned by a shared_ptr; otherwise shared_from_this throws
// std::bad_weak_ptr.
std::shared_ptr<GameObject> Shared(GameObject& object) {
    return std::static_pointer_cast<GameObject>(object.shared_from_this());
}

std::shared_ptr<Component> Shared(Component& component) {
    return std::static_pointer_cast<Component>(component.shared_from_this());
}

} // namespace

World::World() : _activeScene(NewScene("Untitled", false)), _persistentScene(NewScene("DontDestroyOnLoad", false)) {
    // A fresh engine is a fresh device: tests never see a resolution set by an earlier one.
    Screen::ResetToDefaults();
}

World::~World() {
    Shutdown();
}

World& World::Current() {
    auto* world = TryCurrent();
    if (!world) {
        throw InvalidOperationException("No engine is running: scene objects need a Platform::Engine::Engine");
    }
    return *world;
}

World* World::TryCurrent() noexcept {
    auto* engine = Engine::Current();
    return engine ? engine->TryGetWorld() : nullptr;
}

std::unique_ptr<Scene> World::NewScene(std::string name, bool dormant) {
    return std::unique_ptr<Scene>(new Scene(std::move(name), dormant));
}

// The active scene comes first, so its components run before the persistent ones. A scene waiting
// in _unloadedScenes is not listed and gets no more frame calls.
std::vector<Scene*> World::LoadedScenes() const {
    return {_activeScene.get(), _persistentScene.get()};
}

// ---- tree helpers ----

void World::CollectTree(GameObject& root, std::vector<std::shared_ptr<GameObject>>& out) {
    out.push_back(Shared(root));
    for (const auto& child : root._transform->_children) {
        CollectTree(*child, out);
    }
}

void World::SetSceneRecursive(GameObject& root, Scene* scene) {
    root._scene = scene;
    for (const auto& child : root._transform->_children) {
        SetSceneRecursive(*child, scene);
    }
}

bool World::ParentActive(const GameObject& object) {
    if (const auto* parent = object._transform->_parent) {
        return parent->_gameObject && parent->_gameObject->_activeInHierarchy;
    }
    // A root has its scene as parent: a scene being built or already unloaded keeps its objects
    // asleep, and so does having no scene, which is the case of a template tree.
    return object._scene && object._scene->_loaded && !object._scene->_dormant;
}

void World::Recompute(GameObject& object, bool parentActive, std::vector<std::shared_ptr<GameObject>>& changed) {
    // Example: switching on a parent whose child has _activeSelf false records the parent alone;
    // the child stays inactive, and so do its descendants.
    const bool active = !object.IsDestroyed() && object._activeSelf && parentActive;
    if (active != object._activeInHierarchy) {
        object._activeInHierarchy = active;
        changed.push_back(Shared(object));
    }
    // The whole subtree is walked: a freshly attached clone may disagree with its parent at any depth.
    for (const auto& child : object._transform->_children) {
        Recompute(*child, active, changed);
    }
}

void World::CollectRunning(const GameObject& object, std::vector<std::shared_ptr<Component>>& out) {
    if (!object._activeInHierarchy) {
        return;
    }
    // The transform (always first) has no per-frame work.
    for (std::size_t i = 1; i < object._components.size(); ++i) {
        if (object._components[i]->_enableHookActive) {
            out.push_back(object._components[i]);
        }
    }
    for (const auto& child : object._transform->_children) {
        CollectRunning(*child, out);
    }
}

// A snapshot in hierarchy order that shares ownership of its components, so hooks may destroy or
// move things during the loop. Entries can go stale, which is why the callers test the flags again
// before each call.
std::vector<std::shared_ptr<Component>> World::RunningComponents() const {
    std::vector<std::shared_ptr<Component>> result;
    for (auto* scene : LoadedScenes()) {
        for (const auto& root : scene->_roots) {
            CollectRunning(*root, result);
        }
    }
    return result;
}

// ---- component lifecycle ----

void World::Activate(Component& component) {
    if (component.IsDestroyed() || !component._gameObject || !component._gameObject->_activeInHierarchy) {
        return;
    }
    if (!component._awakened) {
        // Set before the call: Awake may itself trigger another activation, and a throwing Awake
        // must not run again. TryEnable then checks everything afresh, since Awake may have
        // disabled or destroyed the component.
        component._awakened = true;
        Guarded(component, "Awake", [&] { component.Awake(); });
    }
    TryEnable(component);
}

void World::TryEnable(Component& component) {
    if (component._enableHookActive || !component._enabled || !component._awakened || component.IsDestroyed() ||
        !component._gameObject || !component._gameObject->_activeInHierarchy) {
        return;
    }
    // This flag pairs the hooks: OnDisable runs only after an OnEnable, and neither runs twice in
    // a row. It is set first so that a nested TryEnable from the hook does nothing.
    component._enableHookActive = true;
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
    // OnEnable may have disabled the component again, and then no start is queued. _startQueued
    // keeps a component that is switched off and on before the next start phase from being queued
    // twice.
    if (component._enableHookActive && !component._started && !component._startQueued) {
        component._startQueued = true;
        _pendingStarts.push_back(Shared(component));
    }
}

void World::TryDisable(Component& component) {
    if (!component._enableHookActive) {
        return;
    }
    component._enableHookActive = false;
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::AttachComponent(GameObject& object, std::shared_ptr<Component> component,
                            const std::function<void(Component&)>& setup) {
    if (object.IsDestroyed()) {
        throw InvalidOperationException("Cannot add " + component->TypeName() + " to the destroyed object '" +
                                        object._name + "'");
    }
    component->_gameObject = &object;
    auto& added = *component;
    object._components.push_back(component);
    Detail::StructureChanged();
    // The setup runs with the component attached but before the activation below, so it can reach
    // the object and fill in fields that Awake needs. If it throws, the attachment is undone and
    // Awake is not called.
    if (setup) {
        try {
            setup(added);
        } catch (...) {
            std::erase(object._components, component);
            component->_gameObject = nullptr;
            Detail::StructureChanged();
            throw;
        }
    }
    if (object._activeInHierarchy) {
        Current().Activate(added);
    }
}

void World::SetEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) {
        return;
    }
    component._enabled = enabled;
    Detail::StructureChanged();
    if (enabled) {
        TryEnable(component);
    } else {
        TryDisable(component);
    }
}

void World::RefreshActivation(GameObject& object) {
    std::vector<std::shared_ptr<GameObject>> changed;
    // All flags of the subtree are settled before the first hook, so a hook that looks at a child
    // or parent sees the new state. The changed list holds parents before children, and the hooks
    // follow that order.
    Recompute(object, ParentActive(object), changed);
    Detail::StructureChanged();
    for (const auto& current : changed) {
        if (current->IsDestroyed()) {
            continue;
        }
        // Hooks may add, remove or move anything: work on a copy and re-check before each call.
        const auto components = current->_components;
        for (const auto& component : components) {
            if (component->_gameObject != current.get()) {
                continue;
            }
            // Reads the flag as it is now, not as it was recorded: if a hook switched the object
            // back meanwhile, the nested call has already done its work and the calls here find
            // nothing left to do.
            if (current->_activeInHierarchy) {
                Activate(*component);
            } else {
                TryDisable(*component);
            }
        }
    }
}

// ---- hierarchy ----

void World::AddRoot(Scene& scene, const std::shared_ptr<GameObject>& object) {
    scene._roots.push_back(object);
    SetSceneRecursive(*object, &scene);
    Detail::StructureChanged();
}

void World::Reparent(GameObject& object, Transform* parent) {
    Transform& transform = *object._transform;
    if (!parent && !object._scene) {
        throw InvalidOperationException("The template part '" + object._name +
                                        "' belongs to no scene, so it cannot become a root");
    }
    // Holds the object through the erase, as the list may contain its last owner. The activation
    // flags are left for the caller to refresh, as Transform::SetParent does.
    auto self = Shared(object);
    if (transform._parent) {
        std::erase(transform._parent->_children, self);
    } else if (object._scene) {
        std::erase(object._scene->_roots, self);
    }
    transform._parent = parent;
    if (parent) {
        parent->_children.push_back(self);
        SetSceneRecursive(object, parent->_gameObject->_scene);
    } else {
        object._scene->_roots.push_back(self);
    }
    Detail::StructureChanged();
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    if (root._scene == &scene) {
        return;
    }
    auto self = Shared(root);
    if (root._transform->_parent) {
        throw InvalidOperationException("Only a root object can move to another scene");
    }
    // A builder may move an object out of the scene it is building. Waking it at once would run
    // its hooks before the rest of the scene exists, so it waits in _wakeWithScene until
    // DoLoadScene wakes the scene.
    const bool fromSceneInProgress = root._scene && root._scene->_dormant;
    if (root._scene) {
        std::erase(root._scene->_roots, self);
        Detail::StructureChanged();
    }
    AddRoot(scene, self);
    if (fromSceneInProgress) {
        _wakeWithScene.push_back(self);
    } else {
        RefreshActivation(root);
    }
}

// ---- destruction ----

void World::Destroy(GameObject& object, bool immediate) {
    auto keep = Shared(object);
    // A second call skips the hooks; with immediate set it still detaches an object that was
    // waiting for its deferred removal.
    if (!object.IsDestroyed()) {
        std::vector<std::shared_ptr<GameObject>> tree;
        CollectTree(object, tree);
        // Everything reads as gone before the first hook runs.
        for (const auto& current : tree) {
            current->_destroyed = true;
            current->_activeInHierarchy = false;
            for (const auto& component : current->_components) {
                component->_destroyed = true;
            }
        }
        Detail::StructureChanged();
        // The OnDisable calls for the whole tree come before its first OnDestroy here, so
        // OnDestroy hooks find the other components already switched off. The component lists are
        // copied because a hook can change them.
        for (const auto& current : tree) {
            const auto components = current->_components;
            for (const auto& component : components) {
                TryDisable(*component);
            }
        }
        for (const auto& current : tree) {
            const auto components = current->_components;
            for (const auto& component : components) {
                // A component that never woke gets no OnDestroy. _destroyHookRun covers one that
                // was destroyed by itself earlier in the frame and still sits on the object.
                if (component->_awakened && !component->_destroyHookRun) {
                    component->_destroyHookRun = true;
                    Guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
                }
            }
        }
        if (!immediate) {
            _pendingObjectRemovals.push_back(keep);
            return;
        }
    }
    if (immediate) {
        Release(object);
    }
}

void World::Destroy(Component& component, bool immediate) {
    // World code uses _transform without checks and takes the first component to be the transform,
    // so an object must keep it.
    if (dynamic_cast<Transform*>(&component)) {
        throw InvalidOperationException("A transform cannot be destroyed on its own: destroy its GameObject");
    }
    auto keep = Shared(component);
    if (!component.IsDestroyed()) {
        component._destroyed = true;
        Detail::StructureChanged();
        TryDisable(component);
        if (component._awakened && !component._destroyHookRun) {
            component._destroyHookRun = true;
            Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
        if (!immediate) {
            _pendingComponentRemovals.push_back(keep);
            return;
        }
    }
    if (immediate) {
        RemoveComponent(component);
    }
}

void World::Release(GameObject& object) {
    auto keep = Shared(object);
    // Cuts only the top of the tree loose: the children stay attached to it and go when its last
    // owner lets go.
    Transform& transform = *object._transform;
    if (transform._parent) {
        std::erase(transform._parent->_children, keep);
        transform._parent = nullptr;
    } else if (object._scene) {
        std::erase(object._scene->_roots, keep);
    }
    SetSceneRecursive(object, nullptr);
    Detail::StructureChanged();
}

void World::RemoveComponent(Component& component) {
    auto keep = Shared(component);
    if (auto* object = component._gameObject) {
        std::erase(object->_components, keep);
    }
    // With no object set, Activate and TryEnable ignore the component, and RefreshActivation skips
    // it in lists copied earlier.
    component._gameObject = nullptr;
    Detail::StructureChanged();
}

// ---- frame phases ----

void World::RunPendingStarts() {
    // Components enabled by a Start start in the same phase, still before their first Update.
    while (!_pendingStarts.empty()) {
        // Swapped out because a Start may queue more components, and growing the vector under the
        // loop would invalidate its iterators.
        auto batch = std::exchange(_pendingStarts, {});
        for (const auto& weak : batch) {
            auto component = weak.lock();
            if (!component) {
                continue;
            }
            // Cleared before the checks: a component that is disabled now drops out of the queue,
            // and its next OnEnable must be able to queue it again.
            component->_startQueued = false;
            if (component->_started || component->IsDestroyed() || !component->_enableHookActive) {
                continue;
            }
            component->_started = true;
            Guarded(*component, "Start", [&] { component->Start(); });
        }
    }
}

void World::RunUpdates() {
    for (const auto& component : RunningComponents()) {
        // _started holds back components enabled since the last start phase: their Start must come
        // before their first Update.
        if (component->_enableHookActive && component->_started && !component->IsDestroyed()) {
            Guarded(*component, "Update", [&] { component->Update(); });
        }
    }
}

void World::RunLateUpdates() {
    for (const auto& component : RunningComponents()) {
        if (component->_enableHookActive && component->_started && !component->IsDestroyed()) {
            Guarded(*component, "LateUpdate", [&] { component->LateUpdate(); });
        }
    }
}

void World::RunDeferredDestroys() {
    // Loops because work done here can queue more removals. Objects go before scenes: Release
    // follows the raw _scene pointer into the scene's root list, so the scene must still exist.
    while (!_pendingComponentRemovals.empty() || !_pendingObjectRemovals.empty() || !_unloadedScenes.empty()) {
        for (const auto& weak : std::exchange(_pendingComponentRemovals, {})) {
            if (auto component = weak.lock()) {
                RemoveComponent(*component);
            }
        }
        for (const auto& weak : std::exchange(_pendingObjectRemovals, {})) {
            if (auto object = weak.lock()) {
                Release(*object);
            }
        }
        for (auto& scene : std::exchange(_unloadedScenes, {})) {
            // Objects created in a scene after it was unloaded never woke; they go with it.
            for (auto& root : std::vector(scene->_roots)) {
                Destroy(*root, true);
            }
        }
    }
}

void World::Shutdown() {
    if (_shutDown) {
        return;
    }
    // Hooks may create objects while everything is torn down; a few rounds catch those.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::shared_ptr<GameObject>> roots;
        for (auto* scene : LoadedScenes()) {
            roots.insert(roots.end(), scene->_roots.begin(), scene->_roots.end());
        }
        if (roots.empty() && _pendingObjectRemovals.empty() && _pendingComponentRemovals.empty() &&
            _unloadedScenes.empty()) {
            break;
        }
        for (const auto& root : roots) {
            Destroy(*root, true);
        }
        RunDeferredDestroys();
    }
    _shutDown = true;
    _pendingStarts.clear();
    _templates.clear();
    _sceneBuilders.clear();
    SceneLoading.Clear();
    SceneLoaded.Clear();
    SceneUnloaded.Clear();
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, SceneBuilder builder) {
    if (!builder) {
        throw Core::ArgumentNullException("builder");
    }
    _sceneBuilders[name] = std::move(builder);
}

bool World::HasScene(const std::string& name) const {
    return _sceneBuilders.contains(name);
}

void World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        throw Core::ArgumentException("No scene is registered as '" + name + "'", "name");
    }
    // Only the latest request is kept: if hooks ask for A and then B, B alone follows. The name
    // was checked above, so a nested caller learns of an unknown scene at once.
    if (_loading) {
        // Asked for by a hook or handler of the load in progress: it follows once that one is done.
        _queuedLoad = name;
        return;
    }
    std::optional<std::string> next = name;
    while (next) {
        _loading = true;
        try {
            DoLoadScene(*next);
        } catch (...) {
            // Without this reset every later LoadScene would just queue its name and return.
            _loading = false;
            _queuedLoad.reset();
            throw;
        }
        _loading = false;
        next = std::exchange(_queuedLoad, std::nullopt);
    }
}

void World::UnloadActiveScene() {
    Scene& old = *_activeScene;
    // Marked first so that ParentActive is false for roots that the hooks below still add to this
    // scene: they stay asleep.
    old._loaded = false;
    Detail::StructureChanged();
    for (const auto& root : std::vector(old._roots)) {
        Destroy(*root, false);
    }
}

void World::DoLoadScene(const std::string& name) {
    // A copy, as the builder or a hook may register the same name again and replace the stored
    // function while it runs.
    const auto builder = _sceneBuilders.at(name);
    UnloadActiveScene();
    // The destroy hooks of the old scene have run by now, with it still active. It is kept in
    // _unloadedScenes because its marked objects point to it until their deferred removal.
    _unloadedScenes.push_back(std::exchange(_activeScene, NewScene(name, true)));
    Detail::StructureChanged();
    SceneUnloaded.InvokeSafe(HandlerFailureLog("SceneUnloaded"), *_unloadedScenes.back());

    Scene& scene = *_activeScene;
    // Shared by the normal and the failing path. Clearing _dormant lets ParentActive report true
    // for the roots; the root list is copied because waking hooks may add or remove roots.
    auto wake = [this, &scene] {
        scene._dormant = false;
        Detail::StructureChanged();
        for (const auto& root : std::vector(scene._roots)) {
            RefreshActivation(*root);
        }
        // Objects moved out during the build are no longer among the scene's roots, so they are
        // woken separately.
        for (const auto& weak : std::exchange(_wakeWithScene, {})) {
            if (auto root = weak.lock()) {
                RefreshActivation(*root);
            }
        }
    };
    try {
        builder(scene);
    } catch (...) {
        // What the builder made before it failed still wakes; in a scene left dormant, those
        // objects and any added later would stay asleep.
        wake();
        throw;
    }
    // Handlers here see the built objects while they are still asleep; SceneLoaded follows after
    // Awake and OnEnable, with the queued Starts still to come.
    SceneLoading.InvokeSafe(HandlerFailureLog("SceneLoading"), scene);
    wake();
    SceneLoaded.InvokeSafe(HandlerFailureLog("SceneLoaded"), scene);
}

// ---- templates ----

void World::RegisterTemplate(const std::string& address, TemplateBuilder builder) {
    if (!builder) {
        throw Core::ArgumentNullException("builder");
    }
    _templates[address] = TemplateEntry{std::move(builder), nullptr, false};
}

bool World::HasTemplate(const std::string& address) const {
    return _templates.contains(address);
}

GameObject& World::GetTemplate(const std::string& address) {
    auto it = _templates.find(address);
    if (it == _templates.end()) {
        throw Core::ArgumentException("No template is registered at '" + address + "'", "address");
    }
    if (!it->second.built) {
        // The building flag marks a builder that is still running: if A's builder asks for B and
        // B's asks for A, the second request for A lands here instead of recursing without end.
        if (it->second.building) {
            throw InvalidOperationException("The template '" + address + "' contains itself");
        }
        it->second.building = true;
        const auto builder = it->second.builder;
        std::shared_ptr<GameObject> root;
        try {
            root = builder();
        } catch (...) {
            it->second.building = false;
            throw;
        }
        it->second.building = false;
        if (!root) {
            throw InvalidOperationException("The template builder of '" + address + "' returned no object");
        }
        // A root in a scene could wake and run hooks; a detached one stays asleep and serves
        // purely as the source of copies.
        if (root->_scene || root->_transform->_parent) {
            throw InvalidOperationException("The template builder of '" + address +
                                            "' must return a detached root (GameObject::CreateDetached)");
        }
        it->second.built = std::move(root);
    }
    return *it->second.built;
}

std::shared_ptr<GameObject> World::CloneTree(const GameObject& source, CloneMap& map) {
    auto copy = std::make_shared<GameObject>(GameObject::Key{}, source._name);
    copy->_tag = source._tag;
    copy->_layer = source._layer;
    copy->_activeSelf = source._activeSelf;
    map[&source] = copy;
    for (const auto& component : source._components) {
        if (component->IsDestroyed()) {
            continue;
        }
        auto cloned = component->Clone();
        // A subclass that inherits its base's Clone would silently lose its own type.
        if (!cloned || typeid(*cloned) != typeid(*component)) {
            throw InvalidOperationException(component->TypeName() +
                                            " cannot be cloned: derive it from ComponentT<itself, its base>");
        }
        cloned->_gameObject = copy.get();
        map[component.get()] = cloned;
        copy->_components.push_back(std::move(cloned));
    }
    // Components are copied in order, so the transform is at the front here as well. Its links to
    // parent and children were not copied and are built below.
    copy->_transform = static_cast<Transform*>(copy->_components.front().get());
    for (const auto& child : source._transform->_children) {
        if (child->IsDestroyed()) {
            continue;
        }
        auto childCopy = CloneTree(*child, map);
        childCopy->_transform->_parent = copy->_transform;
        copy->_transform->_children.push_back(std::move(childCopy));
    }
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays,
                               const BeforeAwake& beforeAwake, CloneMap* cloneMap) {
    if (original.IsDestroyed()) {
        throw InvalidOperationException("Cannot instantiate the destroyed object '" + original._name + "'");
    }
    if (parent && parent->IsDestroyed()) {
        throw InvalidOperationException("Cannot instantiate '" + original._name + "' under a destroyed parent");
    }
    CloneMap map;
    std::shared_ptr<GameObject> clone;
    {
        // References are redirected only once the whole tree is copied, since a component may
        // refer to an object cloned after it. The tracker is gone before beforeAwake or any
        // activation hook runs.
        Detail::RefTracker tracker;
        clone = CloneTree(original, map);
        tracker.Remap(map);
    }

    const Transform& source = *original._transform;
    const Vector3 position = source.Position();
    const float rotation = source.Rotation();
    const Vector3 scale = source.LossyScale();
    if (parent) {
        clone->_transform->_parent = parent;
        parent->_children.push_back(clone);
        SetSceneRecursive(*clone, parent->_gameObject->_scene);
        Detail::StructureChanged();
    } else {
        AddRoot(ActiveScene(), clone);
    }
    if (worldPositionStays) {
        clone->_transform->SetWorldPose(position, rotation, scale);
    }

    // Until RefreshActivation the clone is attached but reads as inactive, so nothing has woken yet.
    if (beforeAwake) {
        try {
            beforeAwake(*clone);
        } catch (...) {
            // Components that have not woken get no hooks from Destroy, so the copy simply
            // disappears.
            Destroy(*clone, true);
            throw;
        }
    }
    RefreshActivation(*clone);
    if (cloneMap) {
        *cloneMap = std::move(map);
    }
    return *clone;
}

// ---- application ----

bool World::SendApplicationPause(bool paused) {
    // Repeating the current state returns false and calls no hook; true means that the state
    // changed.
    if (_paused == paused) {
        return false;
    }
    _paused = paused;
    for (const auto& component : RunningComponents()) {
        // Unlike Update, this does not wait for Start: an enabled component may hear of a pause
        // before its Start has run.
        if (component->_enableHookActive && !component->IsDestroyed()) {
            Guarded(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
        }
    }
    return true;
}

void World::SendGui() {
    for (const auto& component : RunningComponents()) {
        if (component->_enableHookActive && !component->IsDestroyed()) {
            Guarded(*component, "OnGUI", [&] { component->OnGUI(); });
        }
    }
}

bool World::SendApplicationFocus(bool focused) {
    if (_focused == focused) {
        return false;
    }
    // Stored before the hooks, so a nested call with the same value ends at the check above.
    _focused = focused;
    for (const auto& component : RunningComponents()) {
        if (component->_enableHookActive && !component->IsDestroyed()) {
            Guarded(*component, "OnApplicationFocus", [&] { component->OnApplicationFocus(focused); });
        }
    }
    return true;
}

} // namespace Platform::Engine
