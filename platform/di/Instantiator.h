#pragma once

#include "platform/di/Forward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform::Di {

// Creates objects with injection: clones of templates whose every component is injected before Awake,
// components added at run time, and plain objects. Each container binds its own.
class Instantiator {
public:
    explicit Instantiator(DiContainer& container) : _container(&container) {}

    Engine::GameObject& InstantiatePrefab(const std::string& address, Engine::Transform* parent = nullptr);
    Engine::GameObject& InstantiatePrefab(const Engine::GameObject& original, Engine::Transform* parent = nullptr);

    // Clones the object of `original` and returns the copy's counterpart of that component.
    template <class T>
    T& InstantiatePrefabForComponent(const T& original, Engine::Transform* parent = nullptr) {
        return Engine::Templates::Instantiate(original, parent, false, InjectTree());
    }

    template <class T, class... Args>
    T& InstantiateComponent(Engine::GameObject& target, Args&&... args) {
        return target.AddComponentWith<T>([this](T& component) { InjectComponent(component); },
                                          std::forward<Args>(args)...);
    }

    // Where this is called, include platform/di/DiContainer.h.
    template <class T, class... Args, class Container = DiContainer>
    std::shared_ptr<T> Instantiate(Args&&... args) {
        return static_cast<Container*>(_container)->template Instantiate<T>(std::forward<Args>(args)...);
    }

    DiContainer& Container() const noexcept { return *_container; }

    // Injects every component of a tree (inactive ones included).
    void InjectGameObject(Engine::GameObject& root);

private:
    Engine::Templates::BeforeAwake InjectTree();
    void InjectComponent(Engine::Component& component);

    DiContainer* _container;
};

} // namespace Platform::Di
