#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/FoundObjects.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Platform::Engine {

class RectTransform;
class Scene;

// A node of the scene: a name, an active flag, a layer and a tag, its components (the first is always its
// Transform or RectTransform, chosen at creation) and, through the transform, its children. The scene owns
// its root objects, a transform owns its children, an object owns its components; everything else holds a
// Ref<T>.
//
// Objects created by CreateDetached belong to no scene (template parts): they are never active in the
// hierarchy and no hook ever runs on them; they are only cloned.
//
// Lookups (GetComponent..., FindObjectOfType) skip destroyed objects and components, and the ones without
// includeInactive skip objects that are not active in the hierarchy.
class GameObject final : public Object {
    struct Key {
        explicit Key() = default;
    };

public:
    GameObject(Key, std::string name);
    ~GameObject() override;

    // A new object under `parent`, or a root of the active scene. It is active, so components added to it
    // get Awake/OnEnable at once when its parent is active in the hierarchy.
    template <class TransformType = Transform>
    static GameObject& Create(std::string name, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, TransformType>);
        return CreateWith(std::move(name), parent, std::make_shared<TransformType>());
    }
    template <class TransformType = Transform>
    static GameObject& Create(std::string name, GameObject& parent) {
        return Create<TransformType>(std::move(name), &parent.GetTransform());
    }
    // A root outside every scene, owned by the caller: the root of a template.
    template <class TransformType = Transform>
    static std::shared_ptr<GameObject> CreateDetached(std::string name) {
        static_assert(std::is_base_of_v<Transform, TransformType>);
        return CreateDetachedWith(std::move(name), std::make_shared<TransformType>());
    }
    // The first object with this name that is active in the hierarchy of a loaded scene.
    static GameObject* Find(std::string_view name);

    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    bool ActiveSelf() const noexcept { return _activeSelf; }
    bool ActiveInHierarchy() const noexcept { return _activeInHierarchy; }
    void SetActive(bool active);
    int Layer() const noexcept { return _layer; }
    void SetLayer(int layer) noexcept { _layer = layer; }
    // Empty when untagged.
    const std::string& Tag() const noexcept { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const noexcept { return _tag == tag; }

    Transform& GetTransform() const noexcept { return *_transform; }
    // The transform when it is a RectTransform, else null.
    RectTransform* GetRectTransform() const noexcept;
    // Null for objects outside every scene.
    Scene* GetScene() const noexcept { return _scene; }

    // Adds a component (never a transform). Awake and OnEnable run inside the call when the object is
    // active in the hierarchy; Start follows in the next frame's pending-starts phase.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        static_assert(!std::is_base_of_v<Transform, T>, "An object has exactly one transform, chosen at creation");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *component;
        AttachComponent(std::move(component), {});
        return result;
    }
    // The same, calling `setup` on the attached component before its Awake (where the container injects a
    // component added at run time). When `setup` throws, the component is removed again.
    template <class T, class... Args>
    T& AddComponentWith(const std::function<void(T&)>& setup, Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponentWith takes a Component type");
        static_assert(!std::is_base_of_v<Transform, T>, "An object has exactly one transform, chosen at creation");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *component;
        AttachComponent(std::move(component), [&setup](Component& added) {
            if (setup) {
                setup(static_cast<T&>(added));
            }
        });
        return result;
    }

    // First component that is a T (dynamic_cast, so interfaces work), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (!component->IsDestroyed()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    return match;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : _components) {
            if (!component->IsDestroyed()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    result.push_back(match);
                }
            }
        }
        return result;
    }
    // On this object or its descendants, depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&found](Component& component) {
            found = dynamic_cast<T*>(&component);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitTree(includeInactive, [&result](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component)) {
                result.push_back(match);
            }
            return true;
        });
        return result;
    }
    // On this object, then on each ancestor. With exactType only components whose dynamic type is T
    // itself count (a subclass of T does not).
    template <class T>
    T* GetComponentInParent(bool includeInactive = false, bool exactType = false) const {
        for (const GameObject* object = this; object; object = object->ParentObject()) {
            if (object->IsDestroyed() || (!includeInactive && !object->_activeInHierarchy)) {
                continue;
            }
            for (const auto& component : object->_components) {
                if (component->IsDestroyed()) {
                    continue;
                }
                if (exactType) {
                    if (typeid(*component) == typeid(T)) {
                        return dynamic_cast<T*>(component.get());
                    }
                } else if (auto* match = dynamic_cast<T*>(component.get())) {
                    return match;
                }
            }
        }
        return nullptr;
    }

    // The components that are not destroyed, in order (the transform first).
    std::vector<Component*> Components() const;

private:
    friend class World;
    friend class Transform;

    static GameObject& CreateWith(std::string name, Transform* parent, std::shared_ptr<Transform> transform);
    static std::shared_ptr<GameObject> CreateDetachedWith(std::string name, std::shared_ptr<Transform> transform);
    void AttachComponent(std::shared_ptr<Component> component, const std::function<void(Component&)>& setup);
    GameObject* ParentObject() const noexcept;

    // Calls `visit` for each live component of the subtree, depth first, until it returns false.
    template <class Visit>
    bool VisitTree(bool includeInactive, const Visit& visit) const {
        if (IsDestroyed() || (!includeInactive && !_activeInHierarchy)) {
            return true;
        }
        for (const auto& component : _components) {
            if (!component->IsDestroyed() && !visit(*component)) {
                return false;
            }
        }
        for (const auto& child : _transform->_children) {
            if (!child->VisitTree(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

    std::string _name;
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::shared_ptr<Component>> _components;
};

// Destroys an object (with its children) or a component at the end of the frame. At once: it is marked
// destroyed (refs read empty, lookups skip it), OnDisable and OnDestroy run. Null and already destroyed
// targets are ignored. A transform cannot be destroyed on its own.
void Destroy(Object* target);
inline void Destroy(Object& target) {
    Destroy(&target);
}
template <class T>
void Destroy(const Ref<T>& target) {
    Destroy(target.Get());
}
// The same once `delaySeconds` of scaled game time have passed (at once for none); a target destroyed
// meanwhile, or an engine that goes first, ends the wait.
void Destroy(Object* target, float delaySeconds);
inline void Destroy(Object& target, float delaySeconds) {
    Destroy(&target, delaySeconds);
}
// The same, removed at once, for tests and tools; also completes a pending Destroy.
void DestroyImmediate(Object* target);
inline void DestroyImmediate(Object& target) {
    DestroyImmediate(&target);
}

// Moves the object's root into the persistent scene, so that it survives single-mode scene loads.
void DontDestroyOnLoad(GameObject& object);

// Calls `visit` for every component of the tree under `root`, inactive objects included, destroyed ones
// left out, in depth-first order. The list is taken before the first call, so `visit` may change the tree.
void ForEachComponent(GameObject& root, const std::function<void(Component&)>& visit);

namespace Detail {
// Root objects of every loaded scene: the active scene's, then the persistent scene's.
std::vector<GameObject*> LoadedRoots();
} // namespace Detail

// Every T on the loaded scenes' objects, in hierarchy order. The answer is kept until the scenes' structure
// changes (Detail::StructureVersion), so asking every frame costs a copy, not a walk over every object.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Detail::CachedLookup<std::vector<T*>>(typeid(T), includeInactive, [includeInactive] {
        std::vector<T*> result;
        for (auto* root : Detail::LoadedRoots()) {
            auto found = root->GetComponentsInChildren<T>(includeInactive);
            result.insert(result.end(), found.begin(), found.end());
        }
        return result;
    });
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto* root : Detail::LoadedRoots()) {
        if (auto* found = root->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return GetGameObject().GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return GetGameObject().GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return GetGameObject().GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return GetGameObject().GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive, bool exactType) const {
    return GetGameObject().GetComponentInParent<T>(includeInactive, exactType);
}

} // namespace Platform::Engine
