#pragma once

#include "platform/core/Exceptions.h"

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Platform::Tasks {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

class TaskScope;

namespace Detail {

class TaskStateBase;

// Resumes `handle` and, before returning, everything its completion hands on: the waiters of the task it
// completes, theirs in turn, and so on. A chain of completions runs in this one loop instead of one
// stack level per awaiting coroutine. Every resumption of a waiting coroutine goes through here.
void ResumeInline(std::coroutine_handle<> handle);

// Called by a frame that has just finished: true when the innermost resumption is the one that resumed
// it, so that resumption can run the frame's waiters once the frame has returned to it.
bool FinishRunning(std::coroutine_handle<> frame) noexcept;

// A frame is being destroyed: no resumption may treat it as running any more.
void ForgetRunning(std::coroutine_handle<> frame) noexcept;

// True when `frame` is running inside a resumption right now (it cannot be destroyed); it is then torn
// down by that resumption as soon as it next suspends, unless it completes first.
bool TearDownWhenSuspended(std::coroutine_handle<> frame) noexcept;

// Counts coroutine frames of tasks ever started, so a scope can tell a frame its call started from an
// older one that the call merely handed back.
std::uint64_t NextFrameSerial() noexcept;
std::uint64_t LastFrameSerial() noexcept;

// Shared completion record of one task: its outcome and whoever waits for it. Waiters are resumed
// synchronously, in the order they started waiting, at the moment the task completes.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() = default;

    TaskStatus Status() const noexcept { return _status; }
    bool IsCompleted() const noexcept { return _status != TaskStatus::Pending; }
    const std::exception_ptr& Error() const noexcept { return _error; }

    // Registers a coroutine to resume on completion; returns an id for RemoveContinuation.
    std::uint64_t AddContinuation(std::coroutine_handle<> handle) {
        const auto id = _nextId++;
        _continuations.push_back(Continuation{handle, {}, id});
        return id;
    }

    // Runs `callback` on completion, or now when already completed.
    void OnCompleted(std::function<void()> callback) {
        if (IsCompleted()) {
            callback();
            return;
        }
        _continuations.push_back(Continuation{{}, std::move(callback), _nextId++});
    }

    // A waiter whose frame goes away takes itself out, also while the others are being resumed.
    void RemoveContinuation(std::uint64_t id) noexcept {
        std::erase_if(_continuations, [id](const Continuation& c) { return c.id == id; });
    }

    void SetError(std::exception_ptr error) noexcept { _error = std::move(error); }

    // Marks the task completed (with the error set before, if any) and resumes every waiter.
    void Complete() { Finish(false, false); }
    // The same, from the coroutine frame that has just finished the task (and is already freed);
    // `handOver`: the resumption that ran the frame is right below and runs the waiters next.
    void CompleteFromFrame(bool handOver) noexcept { Finish(true, handOver); }

    // Nothing can complete this task any more (its coroutine frame or its completion source is gone):
    // the coroutines waiting for it can never resume, so their frames are destroyed, which in turn
    // abandons whatever they were computing.
    void Abandon() noexcept {
        if (IsCompleted() || _abandoned) {
            return;
        }
        _abandoned = true;
        auto self = shared_from_this();
        // One at a time from the live list: destroying one waiter may take others with it.
        while (!_continuations.empty()) {
            auto next = std::move(_continuations.front());
            _continuations.pop_front();
            if (next.handle) {
                next.handle.destroy();
            }
        }
    }

    bool IsAbandoned() const noexcept { return _abandoned; }

    void RethrowIfFailed() const {
        if (_error) {
            std::rethrow_exception(_error);
        }
    }

    // The coroutine frame computing this task, while it exists.
    std::coroutine_handle<> Frame() const noexcept { return _frame; }
    std::uint64_t FrameSerial() const noexcept { return _frameSerial; }
    void AttachFrame(std::coroutine_handle<> frame) noexcept {
        _frame = frame;
        _frameSerial = NextFrameSerial();
    }
    // The frame is going away (finished or torn down): it leaves its scope too.
    void DetachFrame() noexcept;

    struct Continuation {
        std::coroutine_handle<> handle;
        std::function<void()> callback;
        std::uint64_t id = 0;
    };

    // The next waiter to resume, taken out of the list; false when none is left.
    bool TakeNext(Continuation& next) {
        if (_continuations.empty()) {
            return false;
        }
        next = std::move(_continuations.front());
        _continuations.pop_front();
        return true;
    }
    bool HasContinuations() const noexcept { return !_continuations.empty(); }

private:
    friend class ::Platform::Tasks::TaskScope;

    void Finish(bool fromFrame, bool handOver);

    TaskStatus _status = TaskStatus::Pending;
    bool _abandoned = false;
    std::exception_ptr _error;
    std::deque<Continuation> _continuations;
    std::uint64_t _nextId = 1;
    std::coroutine_handle<> _frame;
    std::uint64_t _frameSerial = 0;
    // Membership of a task scope's list of running frames.
    TaskScope* _scope = nullptr;
    TaskStateBase* _scopePrevious = nullptr;
    TaskStateBase* _scopeNext = nullptr;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    void SetValue(U&& value) {
        _value.emplace(std::forward<U>(value));
    }

    // The result for one waiter: a copy when the type allows it, so several waiters each get one.
    T GetResult() {
        RethrowIfFailed();
        if constexpr (std::is_copy_constructible_v<T>) {
            return *_value;
        } else {
            return std::move(*_value);
        }
    }

    const T& PeekResult() const {
        RethrowIfFailed();
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    void GetResult() { RethrowIfFailed(); }
    void PeekResult() const { RethrowIfFailed(); }
};

} // namespace Detail
} // namespace Platform::Tasks
