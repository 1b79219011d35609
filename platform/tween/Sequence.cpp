/*
 * Builds a timeline of child tweens and callbacks, then plays it by giving each child its own
 * local time. The building calls pass CheckOpen and push _end outwards, and _end becomes the
 * length of one loop in the base Tween. Playback arrives through the base GoTo, which eases the
 * progress and calls Apply here. Building has to be over before the first Apply.
 */
#include "platform/tween/Sequence.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace Platform::Tween {

// Sequences run at an even pace unless told otherwise; their children carry their own easing.
Sequence::Sequence() : Tween(0.f, {}) {
    _ease = Ease::Linear;
}

Sequence::Ptr Sequence::Self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::CheckOpen() const {
    if (HasStarted() || !IsActive()) {
        throw Core::InvalidOperationException("A sequence cannot change once it has started or was killed");
    }
}

void Sequence::Place(double at, TweenPtr tween) {
    CheckOpen();
    if (!tween) {
        throw Core::ArgumentNullException("tween");
    }
    if (tween.get() == this || tween->IsNested() || tween->HasStarted() || !tween->IsActive()) {
        throw Core::InvalidOperationException("Only a fresh tween that belongs to no sequence can be added");
    }
    // An endless child would never let the sequence end.
    if (tween->_loops < 0) {
        // This has to precede FullDuration below, which returns 0 for an endless tween and would
        // reserve no room for the child.
        tween->_loops = 1;
    }
    tween->_parent = this;
    // With _end at 1, appending a child of delay 0.5, duration 1 and two loops gives 1 + 2.5, so
    // _end becomes 3.5. A child that fits inside the timeline leaves _end alone.
    _end = std::max(_end, at + tween->FullDuration());
    SetDuration(static_cast<float>(_end));
    _items.push_back(Item{std::move(tween), {}, at, false});
}

Sequence::Ptr Sequence::Append(TweenPtr tween) {
    const double at = _end;
    Place(at, std::move(tween));
    // Set only after Place succeeds, so a rejected tween does not move the point where Join puts
    // its tween.
    _lastStart = at;
    return Self();
}

Sequence::Ptr Sequence::Join(TweenPtr tween) {
    Place(_lastStart, std::move(tween));
    return Self();
}

Sequence::Ptr Sequence::Insert(float atSeconds, TweenPtr tween) {
    const double at = std::max(0.f, atSeconds);
    Place(at, std::move(tween));
    _lastStart = at;
    return Self();
}

Sequence::Ptr Sequence::AppendInterval(float seconds) {
    CheckOpen();
    _lastStart = _end;
    _end += std::max(0.f, seconds);
    SetDuration(static_cast<float>(_end));
    return Self();
}

Sequence::Ptr Sequence::AppendCallback(Callback callback) {
    return InsertCallback(static_cast<float>(_end), std::move(callback));
}

Sequence::Ptr Sequence::InsertCallback(float atSeconds, Callback callback) {
    CheckOpen();
    const double at = std::max(0.f, atSeconds);
    _end = std::max(_end, at);
    SetDuration(static_cast<float>(_end));
    _items.push_back(Item{nullptr, std::move(callback), at, false});
    return Self();
}

void Sequence::Apply(float easedProgress) {
    _position = static_cast<double>(easedProgress) * Duration();
    // Items are read by index: a callback may kill the sequence, which clears nothing but stops the walk.
    for (std::size_t i = 0; i < _items.size() && IsActive(); ++i) {
        auto& item = _items[i];
        if (item.tween) {
            auto child = item.tween;
            // Local time is negative before the child's slot, which leaves an unstarted child
            // untouched and puts a started one back to its start values. Past the slot, GoTo holds
            // the child at its end.
            child->GoTo(_position - item.at);
        } else if (!item.fired && _position >= item.at) {
            item.fired = true;
            Guard(item.callback);
        }
    }
}

void Sequence::LoopRestarted() {
    for (auto& item : _items) {
        item.fired = false;
    }
}

void Sequence::KillChildren(bool runCallbacks) {
    for (auto& item : _items) {
        if (item.tween) {
            // Kill ignores a tween that has a parent, so children are marked directly.
            item.tween->MarkKilled(runCallbacks);
        }
        item.callback = nullptr;
    }
}

void Sequence::AbandonChildren() {
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items) {
        if (item.tween) {
            item.tween->Abandon();
        }
    }
}

} // namespace Platform::Tween
