#pragma once

#include "platform/engine/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace Platform::Engine {

namespace Detail {
class RefTracker;
}

// The untyped part of Ref<T>. Refs constructed while a clone is being made are tracked, so that after
// the copy every ref that pointed into the original tree can be pointed into the clone.
class RefBase {
protected:
    RefBase() { Track(); }
    explicit RefBase(Object* object) {
        if (object) {
            _weak = object->weak_from_this();
            // An object still inside its constructor has no owner yet: such a ref stays empty.
            _object = _weak.expired() ? nullptr : object;
        }
        Track();
    }
    RefBase(const RefBase& other) : _weak(other._weak), _object(other._object) { Track(); }
    RefBase(RefBase&& other) : _weak(std::move(other._weak)), _object(other._object) {
        other._object = nullptr;
        Track();
    }
    RefBase& operator=(const RefBase& other) {
        _weak = other._weak;
        _object = other._object;
        return *this;
    }
    RefBase& operator=(RefBase&& other) noexcept {
        _weak = std::move(other._weak);
        _object = other._object;
        other._object = nullptr;
        return *this;
    }
    ~RefBase();

    // The target while it is alive and not destroyed, else null.
    Object* Target() const noexcept {
        return _object && !_weak.expired() && !_object->IsDestroyed() ? _object : nullptr;
    }
    std::shared_ptr<Object> LockTarget() const noexcept {
        auto locked = _weak.lock();
        return locked && !locked->IsDestroyed() ? locked : nullptr;
    }

private:
    friend class Detail::RefTracker;
    void Track();

    std::weak_ptr<Object> _weak;
    Object* _object = nullptr;
};

// A weak handle to a scene object or component. It never owns: the scene owns objects, objects own
// their components. A destroyed target reads as empty from the moment Destroy is called.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(ToObject(target)) {}
    Ref(T& target) : RefBase(ToObject(&target)) {}
    Ref(const std::shared_ptr<T>& target) : RefBase(ToObject(target.get())) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) : RefBase(other) {}

    T* Get() const noexcept { return static_cast<T*>(Target()); }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Target() != nullptr; }
    // A strong hold for the length of a call that might destroy the target; never store it.
    std::shared_ptr<T> Lock() const noexcept {
        auto locked = LockTarget();
        return locked ? std::shared_ptr<T>(locked, static_cast<T*>(locked.get())) : nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Target() == b.Target(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Target() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;
    static Object* ToObject(T* target) noexcept { return target; }
};

namespace Detail {

// Collects the refs constructed while it is the innermost tracker (clone copies run inside one).
class RefTracker {
public:
    using Map = std::unordered_map<const Object*, std::shared_ptr<Object>>;

    RefTracker();
    RefTracker(const RefTracker&) = delete;
    RefTracker& operator=(const RefTracker&) = delete;
    ~RefTracker();

    static RefTracker* Current() noexcept;
    RefTracker* Previous() const noexcept { return _previous; }
    void Add(RefBase* ref) { _refs.insert(ref); }
    void Remove(RefBase* ref) noexcept { _refs.erase(ref); }
    // Points every tracked ref whose target is a key of `map` at the mapped object, and stops tracking.
    void Remap(const Map& map);

private:
    std::unordered_set<RefBase*> _refs;
    RefTracker* _previous;
    bool _active = true;
};

} // namespace Detail

} // namespace Platform::Engine
