#include "platform/anim/TrackEntry.h"

#include <cmath>

namespace Platform::Anim {

TrackEntry::TrackEntry(std::shared_ptr<const SkeletalAnimation> animation, int trackIndex, bool loop)
    : Loop(loop), _animation(std::move(animation)), _trackIndex(trackIndex) {}

float TrackEntry::AnimationTime() const noexcept {
    const float end = AnimationEnd();
    const float time = _trackTime < 0.f ? 0.f : _trackTime;
    if (end <= 0.f) {
        return 0.f;
    }
    if (Loop) {
        return std::fmod(time, end);
    }
    return time < end ? time : end;
}

void TrackEntry::DropHandlers() {
    auto dying = std::move(_events);
    _events = std::make_unique<Events>();
    // Handlers released here may tear down waits that hold subscriptions on these very lists; the old
    // lists are already detached, so those unsubscriptions find nothing to change.
    dying.reset();
}

namespace {

struct EntryWait {
    Tasks::TaskCompletionSource<> completion;
    Tasks::CancellationTokenRegistration registration;
};

} // namespace

Tasks::Task<> AwaitCompletion(std::shared_ptr<TrackEntry> entry, Tasks::CancellationToken token) {
    if (!entry || entry->IsComplete() || entry->HasEnded() || entry->IsDisposed()) {
        return Tasks::CompletedTask();
    }
    if (token.IsCancellationRequested()) {
        return Tasks::Task<>::FromCanceled();
    }
    // The entry's handlers own the wait, so it lasts as long as the entry can still end.
    auto wait = std::make_shared<EntryWait>();
    auto task = wait->completion.Task();
    auto done = [wait](TrackEntry&) { wait->completion.TrySetResult(); };
    entry->OnComplete().Subscribe(done).Detach();
    entry->OnEnd().Subscribe(done).Detach();
    entry->OnDispose().Subscribe(done).Detach();
    if (token.CanBeCanceled()) {
        std::weak_ptr<EntryWait> weak = wait;
        wait->registration = token.Register([weak] {
            if (auto locked = weak.lock()) {
                locked->completion.TrySetCanceled();
            }
        });
    }
    return task;
}

} // namespace Platform::Anim
