#pragma once

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/anim/TrackEntry.h"
#include "platform/core/Event.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Anim {

// The numbered tracks of a skeleton's playback. Each track plays one current entry and may hold a queue
// of entries to follow it; higher tracks are applied over lower ones. Events are raised in order after
// the change that caused them (never in the middle of it), first on the entry, then on the state; a
// handler may set or clear animations, and the events that causes follow in the same round.
class SkeletonAnimationState {
public:
    explicit SkeletonAnimationState(std::shared_ptr<const SkeletonData> data);
    SkeletonAnimationState(const SkeletonAnimationState&) = delete;
    SkeletonAnimationState& operator=(const SkeletonAnimationState&) = delete;
    // Entries still alive lose their handlers without events: whoever waits on them is torn down.
    ~SkeletonAnimationState();

    const std::shared_ptr<const SkeletonData>& Data() const noexcept { return _data; }
    float TimeScale = 1.f;

    // Replaces the track's current entry (and drops its queue). An unknown name is an ArgumentException.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view animationName, bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::shared_ptr<const SkeletalAnimation> animation, bool loop);
    // Queues an animation after the track's last entry. A delay of 0 or less counts from the end of that
    // entry's animation (−0.2 starts it 0.2 s before that end); on an empty track it plays after `delay`.
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::shared_ptr<const SkeletalAnimation> animation, bool loop,
                                             float delay);
    void ClearTrack(int track);
    void ClearTracks();
    // Null when the track is empty.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int TrackCount() const noexcept { return static_cast<int>(_tracks.size()); }

    // Moves every track on by `seconds` × TimeScale × the entry's own time scale.
    void Update(float seconds);
    // Poses the skeleton with every track's current entry, lowest track first.
    void Apply(Skeleton& skeleton) const;

    TrackEntry::Event Start;
    TrackEntry::Event Interrupt;
    TrackEntry::Event End;
    TrackEntry::Event Complete;
    TrackEntry::Event Dispose;

private:
    enum class Kind { Start, Interrupt, End, Complete, Dispose };

    std::shared_ptr<const SkeletalAnimation> Find(std::string_view name) const;
    std::shared_ptr<TrackEntry>& Track(int track);
    void Replace(int track, std::shared_ptr<TrackEntry> entry, bool interrupt);
    void DisposeQueue(TrackEntry& entry);
    void Queue(Kind kind, std::shared_ptr<TrackEntry> entry);
    void Drain();

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    std::vector<std::pair<Kind, std::shared_ptr<TrackEntry>>> _queue;
    bool _draining = false;
};

} // namespace Platform::Anim
