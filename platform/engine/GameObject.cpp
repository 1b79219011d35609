/*
 * Builds scene objects, links them into the tree and carries out lookups and destruction requests,
 * leaving activation and removal to the world. Creation wires an object to its transform first,
 * then places it under a parent or among the active scene's roots, and only then refreshes
 * activation. Structural edits made here raise a process-wide version number, which tells cached
 * lookups that their answers are stale.
 */
#include "platform/engine/GameObject.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

#include <cmath>
#include <cstdint>

namespace Platform::Engine {

GameObject::GameObject(Key, std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() {
    // Components outliving their object (held by a running frame) must not reach back into it.
    for (const auto& component : _components) {
        component->_gameObject = nullptr;
    }
}

GameObject& GameObject::CreateWith(std::string name, Transform* parent, std::shared_ptr<Transform> transform) {
    // Checked before anything is built, so a failure leaves the tree as it was.
    if (parent && parent->IsDestroyed()) {
        throw Core::InvalidOperationException("Cannot create '" + name + "' under a destroyed object");
    }
    auto object = CreateDetachedWith(std::move(name), std::move(transform));
    if (!parent) {
        auto& world = World::Current();
        world.AddRoot(world.ActiveScene(), object);
        world.RefreshActivation(*object);
        return *object;
    }
    // The parent's list holds the owning pointer and the child's link back is a plain one. The
    // scene is inherited, so a child of a template part has none either.
    object->_transform->_parent = parent;
    parent->_children.push_back(object);
    Detail::StructureChanged();
    object->_scene = parent->GetGameObject()._scene;
    // Parts of a template (no scene) are built without touching the world.
    if (object->_scene) {
        World::Current().RefreshActivation(*object);
    }
    return *object;
}

std::shared_ptr<GameObject> GameObject::CreateDetachedWith(std::string name, std::shared_ptr<Transform> transform) {
    auto object = std::make_shared<GameObject>(Key{}, std::move(name));
    // Object and transform point at each other before the transform joins the list as its first
    // component. Code elsewhere relies on the transform pointer being set.
    transform->_gameObject = object.get();
    object->_transform = transform.get();
    object->_components.push_back(std::move(transform));
    return object;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    for (auto* root : Detail::LoadedRoots()) {
        root->VisitTree(false, [&found, name](Component& component) {
            auto& object = component.GetGameObject();
            // The visit goes by component, not by object. Matching only the transform tests each
            // object's name once, as an object has exactly one.
            if (&component == &object.GetTransform() && object.Name() == name) {
                found = &object;
                // Returning false ends the walk of this tree; the check after it ends the loop
                // over the roots.
                return false;
            }
            return true;
        });
        if (found) {
            break;
        }
    }
    return found;
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || _activeSelf == active) {
        return;
    }
    _activeSelf = active;
    // Without a world only the object's own flag changes.
    if (auto* world = World::TryCurrent()) {
        world->RefreshActivation(*this);
    }
}

RectTransform* GameObject::GetRectTransform() const noexcept {
    return dynamic_cast<RectTransform*>(_transform);
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> result;
    for (const auto& component : _components) {
        if (!component->IsDestroyed()) {
            result.push_back(component.get());
        }
    }
    return result;
}

void GameObject::AttachComponent(std::shared_ptr<Component> component, const std::function<void(Component&)>& setup) {
    World::AttachComponent(*this, std::move(component), setup);
}

GameObject* GameObject::ParentObject() const noexcept {
    auto* parent = _transform->Parent();
    return parent ? parent->_gameObject : nullptr;
}

void Destroy(Object* target) {
    if (!target || target->IsDestroyed()) {
        return;
    }
    auto& world = World::Current();
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        // False leaves the removal to the end of the frame; DestroyImmediate passes true.
        world.Destroy(*object, false);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        world.Destroy(*component, false);
    }
}

void Destroy(Object* target, float delaySeconds) {
    if (!target || target->IsDestroyed()) {
        return;
    }
    auto* engine = Engine::Current();
    // With no engine there is no clock to wait on, so the target is destroyed without delay.
    if (!engine || delaySeconds <= 0.f) {
        Destroy(target);
        return;
    }
    // A delay of 0.25 s becomes 250 ms. One under half a millisecond rounds to 0 but still goes
    // through the scheduler.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(static_cast<double>(delaySeconds) * 1000.0));
    // The ref reads empty once the target is gone some other way, and Destroy ignores an empty target.
    engine->Scheduler()
        .ScheduleCallback(Tasks::DelayType::DeltaTime, milliseconds, [target = Ref<Object>(target)] { Destroy(target); })
        .Detach();
}

void DestroyImmediate(Object* target) {
    // Unlike Destroy, this lets a target already marked as destroyed through, so that its pending
    // removal can be completed.
    if (!target) {
        return;
    }
    auto& world = World::Current();
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        world.Destroy(*object, true);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        world.Destroy(*component, true);
    }
}

void DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, since a child belongs to the same scene as its root.
    Transform& root = object.GetTransform().Root();
    auto& rootObject = root.GetGameObject();
    if (!rootObject.GetScene()) {
        throw Core::InvalidOperationException("The template part '" + rootObject.Name() + "' cannot persist");
    }
    auto& world = World::Current();
    world.MoveToScene(rootObject, world.PersistentScene());
}

void ForEachComponent(GameObject& root, const std::function<void(Component&)>& visit) {
    // Shared pointers keep the listed components alive even if a visit removes them from their
    // objects.
    std::vector<std::shared_ptr<Component>> components;
    for (auto* component : root.GetComponentsInChildren<Component>(true)) {
        components.push_back(std::static_pointer_cast<Component>(component->shared_from_this()));
    }
    for (const auto& component : components) {
        // An earlier visit may have destroyed this one after the list was taken.
        if (!component->IsDestroyed()) {
            visit(*component);
        }
    }
}

void GameObject::SetTag(std::string tag) {
    _tag = std::move(tag);
    // Tags count as structure, so cached answers are found again after a change, even when the new
    // tag equals the old.
    Detail::StructureChanged();
}

namespace Detail {

namespace {
std::uint64_t& Version() {
    // Starts at 1 while a new cache entry holds version 0, so an unfilled entry does not match.
    // Being local, it is initialised on first use, whatever the order of static initialisation.
    static std::uint64_t version = 1;
    return version;
}
} // namespace

std::uint64_t StructureVersion() noexcept {
    return Version();
}

void StructureChanged() noexcept {
    ++Version();
}

FoundObjects* FoundCache(const std::type_info& type, bool includeInactive) {
    auto* world = World::TryCurrent();
    // On null, CachedLookup searches every time and stores nothing.
    return world ? &world->FoundCache(type, includeInactive) : nullptr;
}

std::vector<GameObject*> LoadedRoots() {
    std::vector<GameObject*> result;
    if (auto* world = World::TryCurrent()) {
        // The order of scenes and roots here decides which match Find returns first. Without a
        // world the list is empty and lookups find nothing.
        for (auto* scene : world->LoadedScenes()) {
            for (auto* root : scene->Roots()) {
                result.push_back(root);
            }
        }
    }
    return result;
}
} // namespace Detail

} // namespace Platform::Engine
