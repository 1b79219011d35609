#pragma once

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/FrameScheduler.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <functional>

namespace Platform::Tasks {

// Waits on the frame clock. Each ends with OperationCanceledException when its token is cancelled
// (at once, inside Cancel()), and resumes no earlier than the next frame.

// Resumes in the task phase of the next frame.
Task<> NextFrame(CancellationToken token = {});
// Resumes after `frames` frames (0 completes at once).
Task<> DelayFrame(int frames, CancellationToken token = {});
// Resumes at the end of the current frame (or of the next one, when already past it).
Task<> EndOfFrame(CancellationToken token = {});
// Resumes once `milliseconds` have passed on the chosen clock.
Task<> Delay(std::int64_t milliseconds, DelayType type = DelayType::DeltaTime, CancellationToken token = {});
inline Task<> Delay(std::int64_t milliseconds, CancellationToken token) {
    return Delay(milliseconds, DelayType::DeltaTime, std::move(token));
}
// Completes at once when `predicate` holds, else checks it once per frame.
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});
// Everything runs on the main thread; kept so that flows can say where they continue.
Task<> SwitchToMainThread(CancellationToken token = {});

} // namespace Platform::Tasks
