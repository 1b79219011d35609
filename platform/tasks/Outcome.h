#pragma once

#include "platform/core/Exceptions.h"
#include "platform/tasks/Task.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::Tasks {

// How a task ended: its value, a cancellation or a failure. Awaiting `Outcome(task)` gives one instead of
// rethrowing, so a body can branch on the ending without a catch block (g++ 12 cannot co_await inside
// one):
//
//     auto loaded = co_await Outcome(LoadAsync(address, token));
//     if (loaded.IsCanceled()) { co_return; }
//     if (loaded.Error()) { log.Exception(loaded.Error()); co_return; }
//     Use(loaded.Value());
template <class T = void>
class TaskOutcome {
public:
    explicit TaskOutcome(Detail::TaskState<T>& state) : _status(state.Status()), _error(state.Error()) {
        if constexpr (!std::is_void_v<T>) {
            if (!_error) {
                _value.emplace(state.GetResult());
            }
        }
    }
    // An ending without a task: a failure or a cancellation.
    explicit TaskOutcome(std::exception_ptr error)
        : _status(Core::IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted), _error(std::move(error)) {}

    TaskStatus Status() const noexcept { return _status; }
    bool IsSucceeded() const noexcept { return _status == TaskStatus::Succeeded; }
    bool IsCanceled() const noexcept { return _status == TaskStatus::Canceled; }
    bool IsFaulted() const noexcept { return _status == TaskStatus::Faulted; }
    // The failure or the cancellation; none after a success.
    const std::exception_ptr& Error() const noexcept { return _error; }

    void ThrowIfFailed() const {
        if (_error) {
            std::rethrow_exception(_error);
        }
    }

    // The value of a success; the failure or cancellation rethrown otherwise.
    template <class U = T>
        requires(!std::is_void_v<U>)
    U& Value() & {
        ThrowIfFailed();
        return *_value;
    }
    template <class U = T>
        requires(!std::is_void_v<U>)
    const U& Value() const& {
        ThrowIfFailed();
        return *_value;
    }
    template <class U = T>
        requires(!std::is_void_v<U>)
    U&& Value() && {
        ThrowIfFailed();
        return std::move(*_value);
    }

private:
    struct NoValue {};
    TaskStatus _status;
    std::exception_ptr _error;
    std::optional<std::conditional_t<std::is_void_v<T>, NoValue, T>> _value;
};

namespace Detail {

template <class T>
class OutcomeAwaiter : public TaskWait<T> {
public:
    using TaskWait<T>::TaskWait;
    // A task that was never started is a failure like any other here.
    bool await_ready() const { return !this->IsValid() || TaskWait<T>::await_ready(); }
    TaskOutcome<T> await_resume() {
        if (!this->IsValid()) {
            return TaskOutcome<T>(std::make_exception_ptr(NeverStarted()));
        }
        return TaskOutcome<T>(this->Resumed());
    }
};

template <class R>
inline constexpr bool IsTask = false;
template <class T>
inline constexpr bool IsTask<Task<T>> = true;

} // namespace Detail

// Awaits `task` and hands back how it ended; never throws for the task's failure (nor for a task that was
// never started, which ends as a failure).
template <class T>
Detail::OutcomeAwaiter<T> Outcome(const Task<T>& task) {
    return Detail::OutcomeAwaiter<T>(task.State());
}

// Calls a function that returns a task and hands that task back; a call that throws before it could
// return one gives a task failed with that exception. Outcome then sees every failure of the step:
//
//     auto step = co_await Outcome(Try(body, transition));
template <class F, class... Args>
    requires std::invocable<F, Args...> && Detail::IsTask<std::invoke_result_t<F, Args...>>
std::invoke_result_t<F, Args...> Try(F&& function, Args&&... args) {
    try {
        return std::invoke(std::forward<F>(function), std::forward<Args>(args)...);
    } catch (...) {
        return std::invoke_result_t<F, Args...>::FromException(std::current_exception());
    }
}

} // namespace Platform::Tasks
