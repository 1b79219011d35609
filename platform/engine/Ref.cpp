/*
 * Keeps a stack of trackers linked through _previous. Refs constructed while one is active
 * register with the innermost, and Remap later points them at the mapped objects. Trackers must
 * end in reverse order of creation.
 */
#include "platform/engine/Ref.h"

namespace Platform::Engine {

namespace {
Detail::RefTracker*& CurrentTracker() noexcept {
    static Detail::RefTracker* current = nullptr;
    return current;
}
} // namespace

RefBase::~RefBase() {
    // The ref may be registered with an outer tracker, so the whole chain is searched; otherwise
    // Remap could write to a dead ref.
    for (auto* tracker = CurrentTracker(); tracker; tracker = tracker->Previous()) {
        tracker->Remove(this);
    }
}

void RefBase::Track() {
    if (auto* tracker = CurrentTracker()) {
        tracker->Add(this);
    }
}

namespace Detail {

RefTracker::RefTracker() : _previous(CurrentTracker()) {
    CurrentTracker() = this;
}

RefTracker::~RefTracker() {
    if (_active) {
        CurrentTracker() = _previous;
    }
}

RefTracker* RefTracker::Current() noexcept {
    return CurrentTracker();
}

void RefTracker::Remap(const Map& map) {
    // Stop tracking first: the assignments below must not add refs of their own.
    if (_active) {
        CurrentTracker() = _previous;
        _active = false;
    }
    for (auto* ref : _refs) {
        // A dead target's address may have been reused, so it must not be looked up.
        if (!ref->_object || ref->_weak.expired()) {
            continue;
        }
        if (auto it = map.find(ref->_object); it != map.end()) {
            ref->_weak = it->second;
            ref->_object = it->second.get();
        }
    }
    _refs.clear();
}

} // namespace Detail

} // namespace Platform::Engine
