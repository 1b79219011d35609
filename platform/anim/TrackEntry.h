#pragma once

#include "platform/anim/SkeletonData.h"
#include "platform/core/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Platform::Anim {

class SkeletonAnimationState;

// One animation played on one track of a SkeletonAnimationState, from the moment it is set or queued
// until it is disposed. Its events, in order of its life:
//   Start      it became the track's current entry
//   Complete   it reached the end of its animation (every loop, for a looping one)
//   Interrupt  another entry replaced it while it was current
//   End        it stopped being current (replaced or cleared)
//   Dispose    the state let go of it (also for a queued entry that never started); its handlers are
//              dropped afterwards
class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    using Event = Core::Event<TrackEntry&>;

    TrackEntry(std::shared_ptr<const SkeletalAnimation> animation, int trackIndex, bool loop);
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    const std::shared_ptr<const SkeletalAnimation>& Animation() const noexcept { return _animation; }
    int TrackIndex() const noexcept { return _trackIndex; }
    bool Loop = false;
    // Speed of this entry on top of the state's time scale.
    float TimeScale = 1.f;

    // Seconds since the entry became current (negative while an initial delay runs).
    float TrackTime() const noexcept { return _trackTime; }
    // Moves the entry to a time, for example a random start of a looping idle.
    void SetTrackTime(float seconds) noexcept { _trackTime = seconds; }
    // Seconds on the previous entry's clock at which a queued entry starts.
    float Delay() const noexcept { return _delay; }
    float AnimationEnd() const noexcept { return _animation ? _animation->Duration : 0.f; }
    // The time within the animation that is applied: wrapped for a looping entry, held at the end
    // otherwise.
    float AnimationTime() const noexcept;

    // Reached the end of its animation at least once.
    bool IsComplete() const noexcept { return _completeCount > 0; }
    bool HasEnded() const noexcept { return _ended; }
    bool IsDisposed() const noexcept { return _disposed; }
    // The entry queued to follow this one.
    const std::shared_ptr<TrackEntry>& Next() const noexcept { return _next; }

    Event& OnStart() noexcept { return _events->start; }
    Event& OnInterrupt() noexcept { return _events->interrupt; }
    Event& OnEnd() noexcept { return _events->end; }
    Event& OnComplete() noexcept { return _events->complete; }
    Event& OnDispose() noexcept { return _events->dispose; }

private:
    friend class SkeletonAnimationState;

    struct Events {
        Event start;
        Event interrupt;
        Event end;
        Event complete;
        Event dispose;
    };
    // Replaces the handler lists; the old ones (and what their handlers hold) go once nothing uses them.
    void DropHandlers();

    std::shared_ptr<const SkeletalAnimation> _animation;
    int _trackIndex;
    float _trackTime = 0.f;
    float _delay = 0.f;
    int _completeCount = 0;
    bool _ended = false;
    bool _disposed = false;
    std::shared_ptr<TrackEntry> _next;
    std::unique_ptr<Events> _events = std::make_unique<Events>();
};

// Completes when the entry completes, ends or is disposed (at once when it already did); ends with
// OperationCanceledException when `token` is cancelled first. A null entry counts as done. When the
// skeleton goes away first, the wait is torn down like any abandoned task.
Tasks::Task<> AwaitCompletion(std::shared_ptr<TrackEntry> entry, Tasks::CancellationToken token = {});

} // namespace Platform::Anim
