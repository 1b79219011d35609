#pragma once

#include "platform/core/Subscription.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Platform::Tasks {

// Which clock a delay follows: scaled game time, unscaled game time, or real time.
enum class DelayType { DeltaTime, UnscaledDeltaTime, Realtime };

namespace Detail {

// One pending wait: either a suspended coroutine or a plain callback.
struct WaitNode {
    std::coroutine_handle<> handle;
    std::function<void()> callback;
    std::function<bool()> predicate;
    std::exception_ptr error;
    std::int64_t enqueueFrame = 0;
    bool done = false;
    Core::Subscription cancelRegistration;

    // Resumes the waiter once; later calls do nothing.
    void Fire();
};

} // namespace Detail

// The frame clock behind every wait. The engine sets the time at the start of each frame and calls the
// resumption and end-of-frame phases; waits always resume in a later frame than the one they began in.
class FrameScheduler {
public:
    using NodePtr = std::shared_ptr<Detail::WaitNode>;

    FrameScheduler() = default;
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;
    // Pending waits can never resume once the clock is gone, so their coroutines are destroyed.
    ~FrameScheduler();

    static FrameScheduler* Current() noexcept;
    static void SetCurrent(FrameScheduler* scheduler) noexcept;

    // Clock, in nanoseconds since start, as of the current frame.
    void BeginFrame(std::int64_t frameCount, std::int64_t scaledNs, std::int64_t unscaledNs, std::int64_t realNs);
    std::int64_t FrameCount() const noexcept { return _frameCount; }
    std::int64_t NowNs(DelayType type) const noexcept;

    // Frame phases.
    void RunResumptions();
    void RunEndOfFrame();

    // Registration, used by the wait awaiters.
    void EnqueueNextFrame(const NodePtr& node);
    void EnqueueEndOfFrame(const NodePtr& node);
    void EnqueueTimer(DelayType type, std::int64_t dueNs, const NodePtr& node);
    void EnqueuePoll(const NodePtr& node);

    // Runs `callback` once `milliseconds` have passed on the given clock; disposing the result cancels it.
    Core::Subscription ScheduleCallback(DelayType type, std::int64_t milliseconds, std::function<void()> callback);

    std::size_t PendingCount() const noexcept;

private:
    std::int64_t _frameCount = 0;
    std::int64_t _now[3] = {0, 0, 0};
    std::vector<NodePtr> _nextFrame;
    std::vector<NodePtr> _endOfFrame;
    std::vector<NodePtr> _polls;
    std::multimap<std::int64_t, NodePtr> _timers[3];
};

} // namespace Platform::Tasks
