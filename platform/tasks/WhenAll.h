/*
 * Combines tasks by hanging a completion callback on each one and settling a single completion
 * source from those callbacks. WhenAll shares one record among its callbacks, which fill a slot
 * per task and count down to Finish. WhenAny lets the first callback decide and makes the later
 * ones do nothing. WhenCompletedOrCanceled races a task against a token. None of them stops the
 * tasks it was given.
 */
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Subscription.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Platform::Tasks {

// FailFast: fails as soon as the first task fails. WaitForAll: ends after every task has ended and then
// fails with the failure of the first failed task in list order; it counts as cancelled only when a task
// was cancelled and none failed otherwise.
enum class WhenAllMode { FailFast, WaitForAll };

namespace Detail {

// Kept alive by the callbacks that capture it. Slot i of `errors` and `values` belongs to task i,
// so results keep list order whatever order the tasks end in.
template <class T>
struct WhenAllState {
    TaskCompletionSource<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> completion;
    std::size_t remaining = 0;
    std::vector<std::exception_ptr> errors;
    // Optional, so that T needs no default constructor; for void tasks the bool is only a marker.
    std::vector<std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>> values;
    WhenAllMode mode = WhenAllMode::FailFast;

    // Picks the outcome once every task has ended. With errors {cancelled, none, failed} the third
    // one is reported, because a real failure outranks an earlier cancellation. Under FailFast the
    // completion may already have failed by now, hence the Try setters.
    void Finish() {
        std::exception_ptr cancellation;
        for (auto& error : errors) {
            if (!error) {
                continue;
            }
            if (!Core::IsCancellation(error)) {
                completion.TrySetException(error);
                return;
            }
            if (!cancellation) {
                cancellation = error;
            }
        }
        if (cancellation) {
            completion.TrySetException(cancellation);
            return;
        }
        if constexpr (std::is_void_v<T>) {
            completion.TrySetResult();
        } else {
            std::vector<T> results;
            results.reserve(values.size());
            for (auto& value : values) {
                // Each slot is filled here: a task stores either an error or a value, and any
                // error has returned above.
                results.push_back(std::move(*value));
            }
            completion.TrySetResult(std::move(results));
        }
    }
};

} // namespace Detail

template <class T>
auto WhenAll(const std::vector<Task<T>>& tasks, WhenAllMode mode = WhenAllMode::FailFast) {
    auto state = std::make_shared<Detail::WhenAllState<T>>();
    state->mode = mode;
    // The full count is set before any callback is added, since a finished task runs its callback
    // at once. With three tasks, two of them already finished, it goes 3, 2, 1 and Finish still
    // waits for the last.
    state->remaining = tasks.size();
    state->errors.resize(tasks.size());
    state->values.resize(tasks.size());
    auto result = state->completion.Task();
    if (tasks.empty()) {
        // No callback will ever run for an empty list, so it succeeds here, with an empty vector
        // when T is not void.
        state->Finish();
        return result;
    }
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        auto* child = tasks[i].State().get();
        if (!child) {
            throw Core::ArgumentException("WhenAll was given a task that was never started", "tasks");
        }
        // `child` is a raw pointer because the callback is stored in that very state; a shared
        // pointer would make the state own itself.
        tasks[i].OnCompleted([state, child, i] {
            if (child->Error()) {
                state->errors[i] = child->Error();
                if (state->mode == WhenAllMode::FailFast) {
                    // The result fails now, but the other tasks run on and still count down
                    // `remaining`.
                    state->completion.TrySetException(child->Error());
                }
            } else if constexpr (std::is_void_v<T>) {
                state->values[i] = true;
            } else {
                // Copies the result when T can be copied; a move-only result is moved out of the
                // task.
                state->values[i].emplace(static_cast<Detail::TaskState<T>*>(child)->GetResult());
            }
            if (--state->remaining == 0) {
                state->Finish();
            }
        });
    }
    return result;
}

// Takes separate Task<> arguments and always uses FailFast.
template <class... Tasks>
    requires(std::is_same_v<Tasks, Task<>> && ...)
Task<> WhenAll(const Task<>& first, const Tasks&... rest) {
    return WhenAll(std::vector<Task<>>{first, rest...});
}

// Completes with the position of the first task to complete; fails when that task failed.
template <class T>
auto WhenAny(const std::vector<Task<T>>& tasks) {
    using Result = std::conditional_t<std::is_void_v<T>, std::size_t, std::pair<std::size_t, T>>;
    TaskCompletionSource<Result> completion;
    if (tasks.empty()) {
        // With no task to wait for, the result would otherwise stay pending for good.
        completion.TrySetException(
            std::make_exception_ptr(Core::ArgumentException("WhenAny needs at least one task", "tasks")));
        return completion.Task();
    }
    auto result = completion.Task();
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        auto* child = tasks[i].State().get();
        tasks[i].OnCompleted([completion, child, i]() mutable {
            // Leaves before GetResult, so a later task with a move-only result keeps it.
            if (completion.IsCompleted()) {
                return;
            }
            if (child->Error()) {
                completion.TrySetException(child->Error());
            } else if constexpr (std::is_void_v<T>) {
                completion.TrySetResult(i);
            } else {
                completion.TrySetResult(
                    std::pair<std::size_t, T>(i, static_cast<Detail::TaskState<T>*>(child)->GetResult()));
            }
        });
        // An already finished task has settled the result inside OnCompleted, so the rest need no
        // callback. If tasks 1 and 2 are both finished and 0 is not, the answer is 1.
        if (completion.IsCompleted()) {
            break;
        }
    }
    return result;
}

template <class... Tasks>
    requires(std::is_same_v<Tasks, Task<>> && ...)
Task<std::size_t> WhenAny(const Task<>& first, const Tasks&... rest) {
    return WhenAny(std::vector<Task<>>{first, rest...});
}

// Ends when `task` ends, whatever its outcome, or earlier with a cancellation when `token` is cancelled;
// `task` itself runs on. For waiting on work the waiter does not own.
template <class T>
Task<> WhenCompletedOrCanceled(const Task<T>& task, const CancellationToken& token) {
    // The copies of `gate` in both callbacks settle the same task, so whichever comes first
    // decides.
    TaskCompletionSource<> gate;
    auto registration =
        std::make_shared<Core::Subscription>(token.Register([gate]() mutable { gate.TrySetCanceled(); }));
    // Holds the token subscription until the task ends, then drops it. The task's error is not
    // looked at, so a failed task also ends the wait normally.
    task.OnCompleted([gate, registration]() mutable {
        gate.TrySetResult();
        registration->Dispose();
    });
    return gate.Task();
}

} // namespace Platform::Tasks
