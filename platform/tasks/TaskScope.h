#pragma once

#include "platform/tasks/Outcome.h"
#include "platform/tasks/Task.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform::Tasks {

// Tells whether a scope is still open, also after the scope itself is gone. For plain callbacks that an
// owner hands out (a view's event, say) and that must not reach the owner once it has ended.
class ScopeWatch {
public:
    ScopeWatch() = default;
    bool IsOpen() const noexcept {
        const auto open = _open.lock();
        return open && *open;
    }

private:
    friend class TaskScope;
    explicit ScopeWatch(std::weak_ptr<const bool> open) : _open(std::move(open)) {}
    std::weak_ptr<const bool> _open;
};

// The coroutines an object runs on its own behalf. Each is started through the scope, and the scope
// destroys the frames of those still running when it ends (End, or its destruction): a frame is torn
// down where it is suspended, exactly as when its producer goes away, so no coroutine of the owner can
// resume into an owner that is gone. Its task is abandoned, which tears down whoever still waits for it.
//
// A member coroutine is an ordinary member function started through the owner's scope:
//
//     Task<> PlayerView::BlinkAsync(int times) { ... uses members across waits ... }
//     Scope().Start(&PlayerView::BlinkAsync, this, 3).Forget(GetLog());
//
// The object is the coroutine's implicit first parameter; the scope is what makes that safe, so the
// owner's scope must end before the owner's members go (services end it in Dispose, views when their
// object is destroyed, other owners declare it as their last member).
//
// An ended scope still runs new work up to its first suspension (what it does synchronously happens as
// it always would) and tears it down there; work that completes without suspending completes normally.
// A coroutine that ends its own scope while running carries on until it next suspends and is torn
// down then.
class TaskScope {
public:
    TaskScope() = default;
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() { End(); }

    // Calls `function(args...)` and adopts the coroutine frame that the call started. The function is a
    // coroutine returning Task (a member function with its object as the first argument, usually); a
    // task it merely hands back (one that was already running, or made by a completion source) is
    // returned as it is and not adopted.
    template <class F, class... Args>
        requires std::invocable<F, Args...> && Detail::IsTask<std::invoke_result_t<F, Args...>>
    std::invoke_result_t<F, Args...> Start(F&& function, Args&&... args) {
        const auto startedAfter = Detail::LastFrameSerial();
        auto task = std::invoke(std::forward<F>(function), std::forward<Args>(args)...);
        if (const auto& state = task.State()) {
            Adopt(*state, startedAfter);
        }
        return task;
    }

    // Destroys the frames still running and makes the scope refuse to keep new ones. Safe to call again.
    void End() noexcept;
    bool HasEnded() const noexcept { return _ended; }
    // Frames of the scope that are still running (suspended or on the stack).
    std::size_t Count() const noexcept { return _count; }

    ScopeWatch Watch() const { return ScopeWatch(_open); }

private:
    friend class Detail::TaskStateBase;

    void Adopt(Detail::TaskStateBase& state, std::uint64_t startedAfter);
    void Remove(Detail::TaskStateBase& state) noexcept;

    Detail::TaskStateBase* _first = nullptr;
    Detail::TaskStateBase* _last = nullptr;
    std::size_t _count = 0;
    bool _ended = false;
    std::shared_ptr<bool> _open = std::make_shared<bool>(true);
};

} // namespace Platform::Tasks
