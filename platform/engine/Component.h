#pragma once

#include "platform/core/Injection.h"

#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform::Engine {

class GameObject;
class Transform;
class World;

// A piece of behaviour or data on a GameObject, which owns it. The engine calls the hooks below; each call
// is guarded, so an exception is written to the console and the frame goes on.
//
//   Awake         once, when the object is first active in the hierarchy (inside AddComponent or
//                 Instantiate for an active object, else at its first activation), even when disabled
//   OnEnable      each time the component becomes enabled on an object active in the hierarchy
//   Start         once, in the pending-starts phase of the next frame, before the first Update
//   Update        every frame, while enabled on an active object (LateUpdate likewise, later in the frame)
//   OnDisable     each time it stops being enabled and active (deactivation, SetEnabled(false), destroy)
//   OnDestroy     once, when destroyed, only if Awake ran
//   OnApplicationPause / OnApplicationFocus   while enabled on an active object
//
// Lookups such as GetComponent<T>() are defined in GameObject.h; include that to use them.
class Component : public Object {
public:
    // Runs the component's injected methods (its `InjectMethods` list) against a resolver; the
    // dependency-injection container calls it before Awake.
    virtual void InjectDependencies(Core::IResolver& /*resolver*/) {}

    ~Component() override = default;

    GameObject& GetGameObject() const;
    Transform& GetTransform() const;
    // False once the component was removed from its object (after its destroy was carried out).
    bool HasGameObject() const noexcept { return _gameObject != nullptr; }

    bool IsEnabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const noexcept;
    bool HasStarted() const noexcept { return _started; }

    // The demangled dynamic type, for logs.
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false, bool exactType = false) const;

    // A new component of the same type holding this one's configured state, for a clone of its object.
    // ComponentT<Derived> implements it by copy construction; the base refuses.
    virtual std::shared_ptr<Component> Clone() const;

protected:
    Component() = default;
    // Copies the enabled flag only: the copy starts its own life (not awake, not started).
    Component(const Component& other) noexcept : Object(other), _enabled(other._enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // One pass of the immediate-mode GUI (see ImmediateGui.h): draw with Gui:: calls, act on their answers.
    virtual void OnGUI() {}

    [[noreturn]] void ThrowNotClonable() const;

private:
    friend class World;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awakened = false;
    // OnEnable ran and OnDisable has not run since.
    bool _enableHookActive = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyHookRun = false;
};

// Makes a component type clonable by copy construction:
//
//     class Spinner : public ComponentT<Spinner> { ... };            // or ComponentT<Spinner, SomeBase>
//
// A clone copies every member with the type's copy constructor while the engine tracks the Ref<> members
// created by that copy; afterwards each Ref that pointed into the original tree points into the clone, and
// refs to anything outside are kept. Members that must not be shared with the original (events, cancellation
// sources, subscriptions) go in PerInstance<T> (PerInstance.h) or are left out by a hand-written copy
// constructor. A type that cannot be copied fails at run time when cloned, with its name in the message.
template <class Derived, class Base = Component>
class ComponentT : public Base {
    static_assert(std::is_base_of_v<Component, Base>, "ComponentT derives from Component or a subclass of it");

public:
    using Base::Base;

    void InjectDependencies(Core::IResolver& resolver) override {
        // The declared base is known here, so a list that drops the base's methods fails to compile.
        Core::InjectMethods<Derived, Base>(static_cast<Derived&>(*this), resolver);
    }

    std::shared_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<Derived>) {
            return std::make_shared<Derived>(static_cast<const Derived&>(*this));
        } else {
            this->ThrowNotClonable();
        }
    }
};

} // namespace Platform::Engine
