/*
 * Runs numbered tracks of animation entries and reports what happens to them as events. Calls that
 * change the tracks only append events to a queue; Drain raises them once the change is done, so
 * handlers may call back in. Update moves track times and hands over to waiting entries, while
 * Apply reads those times to pose a skeleton and raises nothing. Waiting entries form a chain
 * through _next, each with its own delay.
 */
#include "platform/anim/SkeletonAnimationState.h"

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"

#include <cmath>
#include <string>

namespace Platform::Anim {

namespace {

void LogHandlerFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Core::Console::Error(std::string("Skeleton animation event handler failed: ") + e.what());
    } catch (...) {
        Core::Console::Error("Skeleton animation event handler failed");
    }
}

} // namespace

SkeletonAnimationState::SkeletonAnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

SkeletonAnimationState::~SkeletonAnimationState() {
    // Detached first, so code that runs as handlers are released finds no tracks or pending events
    // here.
    auto tracks = std::move(_tracks);
    _tracks.clear();
    _queue.clear();
    for (auto& entry : tracks) {
        for (auto current = entry; current; current = current->_next) {
            current->_disposed = true;
            current->DropHandlers();
        }
    }
}

std::shared_ptr<const SkeletalAnimation> SkeletonAnimationState::Find(std::string_view name) const {
    auto animation = _data ? _data->FindAnimation(name) : nullptr;
    if (!animation) {
        throw Core::ArgumentException("Animation not found: " + std::string(name), "animationName");
    }
    return animation;
}

// Grows the list to reach the index, so the returned reference holds only until a call with a
// higher index resizes it again.
std::shared_ptr<TrackEntry>& SkeletonAnimationState::Track(int track) {
    if (track < 0) {
        throw Core::ArgumentOutOfRangeException("track", "A track index is 0 or more");
    }
    if (static_cast<std::size_t>(track) >= _tracks.size()) {
        _tracks.resize(static_cast<std::size_t>(track) + 1);
    }
    return _tracks[static_cast<std::size_t>(track)];
}

void SkeletonAnimationState::Queue(Kind kind, std::shared_ptr<TrackEntry> entry) {
    _queue.emplace_back(kind, std::move(entry));
}

// Waiting entries never started, so they get Dispose alone, without End. Each link is cut on the
// way, so a disposed entry that someone still holds does not keep the rest alive.
void SkeletonAnimationState::DisposeQueue(TrackEntry& entry) {
    auto next = std::move(entry._next);
    entry._next = nullptr;
    while (next) {
        auto after = std::move(next->_next);
        next->_next = nullptr;
        Queue(Kind::Dispose, next);
        next = std::move(after);
    }
}

// Queues Dispose for the waiting entries, Interrupt if asked, End and Dispose for the current one,
// then Start for the new. A null entry empties the track. Nothing is raised here; the caller must
// Drain.
void SkeletonAnimationState::Replace(int track, std::shared_ptr<TrackEntry> entry, bool interrupt) {
    auto& slot = Track(track);
    if (auto current = slot) {
        DisposeQueue(*current);
        if (interrupt) {
            Queue(Kind::Interrupt, current);
        }
        current->_ended = true;
        Queue(Kind::End, current);
        Queue(Kind::Dispose, current);
    }
    slot = entry;
    if (entry) {
        Queue(Kind::Start, std::move(entry));
    }
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    return SetAnimation(track, Find(animationName), loop);
}

std::shared_ptr<TrackEntry>
SkeletonAnimationState::SetAnimation(int track, std::shared_ptr<const SkeletalAnimation> animation, bool loop) {
    if (!animation) {
        throw Core::ArgumentNullException("animation");
    }
    auto entry = std::make_shared<TrackEntry>(std::move(animation), track, loop);
    Replace(track, entry, true);
    // Inside a handler this returns at once, and the caller can still subscribe before Start is
    // raised; outside one, Start has already gone when the entry is returned.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                                                 float delay) {
    return AddAnimation(track, Find(animationName), loop, delay);
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::AddAnimation(int track,
                                                                 std::shared_ptr<const SkeletalAnimation> animation,
                                                                 bool loop, float delay) {
    if (!animation) {
        throw Core::ArgumentNullException("animation");
    }
    auto entry = std::make_shared<TrackEntry>(std::move(animation), track, loop);
    auto& slot = Track(track);
    if (!slot) {
        entry->_delay = delay > 0.f ? delay : 0.f;
        // Negative time counts the delay down: a delay of 0.5 starts at -0.5, and Apply skips the
        // entry until Update brings it to 0.
        entry->_trackTime = -entry->_delay;
        Replace(track, entry, false);
    } else {
        auto* last = slot.get();
        while (last->_next) {
            last = last->_next.get();
        }
        // The delay is compared with the last entry's track time. With an end of 1 s, -0.2 becomes
        // 0.8 and 0 becomes 1, while -3 is held at 0. For a looping entry this is the end of its
        // first loop.
        if (delay <= 0.f) {
            delay = std::max(0.f, last->AnimationEnd() + delay);
        }
        entry->_delay = delay;
        last->_next = entry;
    }
    Drain();
    return entry;
}

void SkeletonAnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) {
        return;
    }
    Replace(track, nullptr, false);
    Drain();
}

void SkeletonAnimationState::ClearTracks() {
    for (std::size_t track = 0; track < _tracks.size(); ++track) {
        Replace(static_cast<int>(track), nullptr, false);
    }
    Drain();
}

std::shared_ptr<TrackEntry> SkeletonAnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) {
        return nullptr;
    }
    return _tracks[static_cast<std::size_t>(track)];
}

void SkeletonAnimationState::Update(float seconds) {
    for (std::size_t track = 0; track < _tracks.size(); ++track) {
        auto entry = _tracks[track];
        if (!entry) {
            continue;
        }
        const float before = entry->_trackTime;
        entry->_trackTime += seconds * TimeScale * entry->TimeScale;
        const float after = entry->_trackTime;
        const float end = entry->AnimationEnd();
        if (after >= 0.f) {
            // An animation without length completes once, on the first update that reaches time 0;
            // this branch also keeps a zero end out of the divisions below.
            if (end <= 0.f) {
                if (entry->_completeCount == 0) {
                    ++entry->_completeCount;
                    Queue(Kind::Complete, entry);
                }
            } else if (entry->Loop) {
                // One Complete for each end crossed in this step: with an end of 0.5, going from
                // 0.4 to 1.1 gives loops 0 and 2, so two. Negative time counts as loop 0, since
                // floor would give -1 or less and add too many.
                const int loopsBefore = before < 0.f ? 0 : static_cast<int>(std::floor(before / end));
                const int loopsAfter = static_cast<int>(std::floor(after / end));
                for (int loop = loopsBefore; loop < loopsAfter; ++loop) {
                    ++entry->_completeCount;
                    Queue(Kind::Complete, entry);
                }
            } else if (entry->_completeCount == 0 && after >= end) {
                ++entry->_completeCount;
                Queue(Kind::Complete, entry);
            }
        }
        if (auto next = entry->_next; next && entry->_trackTime >= next->_delay) {
            // Unlinked first, or Replace would dispose the very entry it is about to start. The
            // overshoot carries over: at 1.1 with a delay of 0.8 the next entry begins at 0.3.
            entry->_next = nullptr;
            next->_trackTime = entry->_trackTime - next->_delay;
            next->_delay = 0.f;
            Replace(static_cast<int>(track), next, true);
        }
    }
    Drain();
}

void SkeletonAnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& entry : _tracks) {
        if (entry && entry->_trackTime >= 0.f && entry->_animation && entry->_animation->Sample) {
            entry->_animation->Sample(skeleton, entry->AnimationTime());
        }
    }
}

void SkeletonAnimationState::Drain() {
    // A nested call leaves its events to the loop already running, which keeps them in order.
    if (_draining) {
        return;
    }
    _draining = true;
    // Handlers may queue more events; they are raised in this same round.
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        // Copied, because a handler may add events and make the vector reallocate.
        auto [kind, entry] = _queue[i];
        TrackEntry::Event* own = nullptr;
        TrackEntry::Event* shared = nullptr;
        switch (kind) {
        case Kind::Start:
            own = &entry->OnStart();
            shared = &Start;
            break;
        case Kind::Interrupt:
            own = &entry->OnInterrupt();
            shared = &Interrupt;
            break;
        case Kind::End:
            own = &entry->OnEnd();
            shared = &End;
            break;
        case Kind::Complete:
            own = &entry->OnComplete();
            shared = &Complete;
            break;
        case Kind::Dispose:
            entry->_disposed = true;
            own = &entry->OnDispose();
            shared = &Dispose;
            break;
        }
        own->InvokeSafe(LogHandlerFailure, *entry);
        shared->InvokeSafe(LogHandlerFailure, *entry);
        // Dispose is an entry's last event, so its handlers and whatever they hold can go.
        if (kind == Kind::Dispose) {
            entry->DropHandlers();
        }
    }
    _queue.clear();
    _draining = false;
}

} // namespace Platform::Anim
