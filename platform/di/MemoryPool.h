#pragma once

#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Platform::Di {

// Components on objects of their own, made from a template and reused: Spawn takes a waiting item (or
// makes one when none waits) and activates its object; Despawn deactivates it and puts it back under the
// pool's root. The pool never destroys an item; one destroyed by somebody else is forgotten.
//
// A pool type with steps of its own derives from MonoMemoryPool<T> and overrides OnCreated (a new item,
// before it waits), OnSpawned or OnDespawned, calling the base for the standard hand-out and return.
template <class T>
class MonoMemoryPool {
public:
    // Makes one new item under `root`.
    using Factory = std::function<T&(Engine::Transform* root)>;

    MonoMemoryPool() = default;
    MonoMemoryPool(const MonoMemoryPool&) = delete;
    MonoMemoryPool& operator=(const MonoMemoryPool&) = delete;
    virtual ~MonoMemoryPool() = default;

    // Set once, by the binding (BindMonoMemoryPool): makes `initialSize` waiting items at once.
    void Configure(Factory factory, Engine::Ref<Engine::Transform> root, int initialSize) {
        _factory = std::move(factory);
        _root = std::move(root);
        for (int i = 0; i < initialSize; ++i) {
            _inactive.emplace_back(Create());
        }
    }

    T& Spawn() {
        Prune();
        Engine::Ref<T> item;
        if (_inactive.empty()) {
            item = Create();
        } else {
            item = _inactive.back();
            _inactive.pop_back();
        }
        _active.push_back(item);
        OnSpawned(*item);
        return *item;
    }

    // False for an item that is not out of this pool (already back, or never taken from it).
    bool Despawn(T& item) {
        const auto found = std::find(_active.begin(), _active.end(), Engine::Ref<T>(item));
        if (found == _active.end()) {
            return false;
        }
        _active.erase(found);
        _inactive.emplace_back(item);
        OnDespawned(item);
        return true;
    }

    // Destroys the waiting items and lets go of the ones out of the pool, which stay with whoever has them.
    void Clear() {
        for (auto& item : _inactive) {
            if (auto* live = item.Get()) {
                Engine::Destroy(live->GetGameObject());
            }
        }
        _inactive.clear();
        _active.clear();
    }

    // Items still alive.
    std::size_t NumActive() const { return Alive(_active); }
    std::size_t NumInactive() const { return Alive(_inactive); }
    std::size_t NumTotal() const { return NumActive() + NumInactive(); }

    Engine::Transform* Root() const { return _root.Get(); }

protected:
    virtual void OnCreated(T& /*item*/) {}
    virtual void OnSpawned(T& item) { item.GetGameObject().SetActive(true); }
    // The standard return: the object inactive, under the root again.
    virtual void OnDespawned(T& item) {
        item.GetGameObject().SetActive(false);
        item.GetTransform().SetParent(_root.Get(), false);
    }

private:
    T& Create() {
        if (!_factory) {
            throw Core::InvalidOperationException("The memory pool was never configured");
        }
        T& item = _factory(_root.Get());
        item.GetGameObject().SetActive(false);
        OnCreated(item);
        return item;
    }

    void Prune() {
        const auto gone = [](const Engine::Ref<T>& ref) { return !ref; };
        std::erase_if(_active, gone);
        std::erase_if(_inactive, gone);
    }

    static std::size_t Alive(const std::vector<Engine::Ref<T>>& items) {
        return static_cast<std::size_t>(
            std::count_if(items.begin(), items.end(), [](const auto& ref) { return static_cast<bool>(ref); }));
    }

    Factory _factory;
    Engine::Ref<Engine::Transform> _root;
    std::vector<Engine::Ref<T>> _active;
    std::vector<Engine::Ref<T>> _inactive;
};

// What a pool binding is given: the item template (a component on a template or on any object, cloned
// with its object), the root the items wait under, and how many are made when the pool is created.
template <class T>
struct MonoMemoryPoolSettings {
    Engine::Ref<T> Template;
    Engine::Ref<Engine::Transform> Root;
    int InitialSize = 0;
};

// Binds TPool (a MonoMemoryPool<T>) as one instance of `container`, made with the container's other
// non-lazy objects; its items are clones of the template, injected by the container. The binding comes
// back for conditions of its own (`WhenInjectedInto`).
template <class TPool, class T>
BindingBuilder<TPool> BindMonoMemoryPool(DiContainer& container, MonoMemoryPoolSettings<T> settings) {
    static_assert(std::is_base_of_v<MonoMemoryPool<T>, TPool>, "The pool type derives from MonoMemoryPool<T>");
    auto* owner = &container;
    return container.Bind<TPool>()
        .FromMethod([owner, settings](const InjectContext&) {
            auto pool = std::make_shared<TPool>();
            auto itemTemplate = settings.Template;
            pool->Configure(
                [owner, itemTemplate](Engine::Transform* root) -> T& {
                    auto* original = itemTemplate.Get();
                    if (!original) {
                        throw Core::InvalidOperationException("The memory pool's template is gone");
                    }
                    return Instantiator(*owner).InstantiatePrefabForComponent(*original, root);
                },
                settings.Root, settings.InitialSize);
            return pool;
        })
        .AsSingle()
        .NonLazy();
}

} // namespace Platform::Di
