#pragma once

#include "platform/engine/GameObject.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>

namespace Platform::Engine {

// Object templates: C++ builders registered by address, each returning a detached tree
// (GameObject::CreateDetached and children created under it), built once on first use and then cloned.
//
// Instantiate clones a tree (a template or any live object) and places the copy under `parent`, or as a
// root of the active scene when `parent` is null. worldPositionStays keeps the original's world position,
// rotation and scale; otherwise its local values are kept under the new parent.
//
// Cloning copies each component with its type's copy constructor (see ComponentT), then points every
// Ref<> of the copy that referred into the original tree at the matching object of the copy; refs to
// anything outside the tree keep their target.
//
// Order inside Instantiate, which the dependency-injection container relies on:
//   1. the tree is cloned and attached under the parent; no hook has run and the copy reads as inactive;
//   2. beforeAwake(clone) runs: the place to inject every component (ForEachComponent visits all of
//      them, inactive ones included); if it throws, the copy is removed again and the exception goes on;
//   3. when the copy is active in the hierarchy, Awake and OnEnable run for its components, inside
//      Instantiate; Start runs on the next frame. An inactive copy wakes at its first activation.
// A template part under a detached parent (templates built from templates) stays asleep.
class Templates {
public:
    using Builder = std::function<std::shared_ptr<GameObject>()>;
    using BeforeAwake = std::function<void(GameObject&)>;

    // Replaces an earlier registration of the same address (and its built tree).
    static void Register(const std::string& address, Builder builder);
    static bool IsRegistered(const std::string& address);
    // The template tree itself (built on first use); ArgumentException for an unknown address.
    static GameObject& Get(const std::string& address);

    static GameObject& Instantiate(const std::string& address, Transform* parent = nullptr,
                                   bool worldPositionStays = false, const BeforeAwake& beforeAwake = {});
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false, const BeforeAwake& beforeAwake = {});
    // Clones the object of `original` and returns the copy's counterpart of that component.
    template <class T>
    requires std::derived_from<T, Component>
    static T& Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false,
                          const BeforeAwake& beforeAwake = {}) {
        return static_cast<T&>(InstantiateComponent(original, parent, worldPositionStays, beforeAwake));
    }

private:
    static Component& InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays,
                                           const BeforeAwake& beforeAwake);
};

} // namespace Platform::Engine
