#pragma once

#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/TaskState.h"

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace Platform::Tasks {

template <class T = void>
class Task;

namespace Detail {

template <class T>
class Promise;

// Completes the task once the body has finished: the frame is freed first, then the waiters run, so a
// waiter never sees a half-destroyed frame. When the frame was resumed by the resumption loop (which is
// how every waiting coroutine resumes), its waiters go back to that loop, which runs them as soon as this
// frame has returned to it: a chain of completions takes no more stack than one.
struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
        auto state = std::move(handle.promise()._state);
        state->DetachFrame();
        const bool handOver = FinishRunning(handle);
        handle.destroy();
        state->CompleteFromFrame(handOver);
    }
    void await_resume() const noexcept {}
};

template <class T>
class PromiseBase {
public:
    PromiseBase() : _state(std::make_shared<TaskState<T>>()) {}
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    ~PromiseBase() {
        ForgetRunning(_frame);
        // Destroyed before reaching the end: the frame was torn down while suspended.
        if (_state) {
            _state->DetachFrame();
            _state->Abandon();
        }
    }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { _state->SetError(std::current_exception()); }

protected:
    friend struct FinalAwaiter;
    void Attach(std::coroutine_handle<> frame) noexcept {
        _frame = frame;
        _state->AttachFrame(frame);
    }

    std::shared_ptr<TaskState<T>> _state;
    std::coroutine_handle<> _frame;
};

template <class T>
class Promise final : public PromiseBase<T> {
public:
    Task<T> get_return_object() noexcept;
    template <class U>
        requires std::convertible_to<U&&, T>
    void return_value(U&& value) {
        this->_state->SetValue(std::forward<U>(value));
    }
};

template <>
class Promise<void> final : public PromiseBase<void> {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

inline Core::InvalidOperationException NeverStarted() {
    return Core::InvalidOperationException("Awaiting a task that was never started");
}

// Waiting for one task; the awaiters differ in what they hand back.
template <class T>
class TaskWait {
public:
    explicit TaskWait(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}
    TaskWait(const TaskWait&) = delete;
    TaskWait& operator=(const TaskWait&) = delete;
    ~TaskWait() {
        if (_id != 0) {
            _state->RemoveContinuation(_id);
        }
    }

    bool await_ready() const {
        if (!_state) {
            throw NeverStarted();
        }
        return _state->IsCompleted();
    }
    void await_suspend(std::coroutine_handle<> handle) {
        if (_state->IsAbandoned()) {
            // Its producer is already gone: this waiter can never resume, so it goes the way of those
            // that were waiting when the producer went. Nothing here is touched after the destroy.
            handle.destroy();
            return;
        }
        _id = _state->AddContinuation(handle);
    }

protected:
    bool IsValid() const noexcept { return static_cast<bool>(_state); }
    TaskState<T>& Resumed() {
        _id = 0;
        return *_state;
    }

private:
    std::shared_ptr<TaskState<T>> _state;
    std::uint64_t _id = 0;
};

template <class T>
class TaskAwaiter : public TaskWait<T> {
public:
    using TaskWait<T>::TaskWait;
    T await_resume() { return this->Resumed().GetResult(); }
};

void ReportForgottenFailure(const std::exception_ptr& error);

template <class L>
concept ExceptionLog = requires(L& log, std::exception_ptr error) { log.Exception(error); };

} // namespace Detail

// An eager task: calling a coroutine that returns Task runs it at once up to its first suspension.
// Copies share one outcome; any number of coroutines may await it, each getting the result (or the
// exception) when it completes, resumed inline in the order they started waiting.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::Promise<T>;
    using ValueType = T;

    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : _state(std::move(state)) {}

    bool IsValid() const noexcept { return static_cast<bool>(_state); }
    TaskStatus Status() const noexcept { return _state ? _state->Status() : TaskStatus::Pending; }
    bool IsCompleted() const noexcept { return _state && _state->IsCompleted(); }
    bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }
    std::exception_ptr Exception() const noexcept { return _state ? _state->Error() : nullptr; }

    // The outcome of a completed task: the value, or its exception rethrown.
    decltype(auto) Result() const {
        if (!IsCompleted()) {
            throw Core::InvalidOperationException("The task has not completed");
        }
        return _state->PeekResult();
    }

    Detail::TaskAwaiter<T> operator co_await() const { return Detail::TaskAwaiter<T>(_state); }

    // Runs `callback` when the task completes (at once when it already has).
    void OnCompleted(std::function<void()> callback) const {
        if (!_state) {
            throw Core::InvalidOperationException("Task was never started");
        }
        _state->OnCompleted(std::move(callback));
    }

    // Fire and forget: failures are reported, cancellations swallowed.
    void Forget() const {
        ForgetWith([](const std::exception_ptr& error) { Detail::ReportForgottenFailure(error); });
    }
    template <Detail::ExceptionLog L>
    void Forget(L log) const {
        ForgetWith([log](const std::exception_ptr& error) mutable { log.Exception(error); });
    }
    template <class F>
        requires std::invocable<F&, const std::exception_ptr&>
    void ForgetWith(F onError) const {
        if (!_state) {
            return;
        }
        auto* state = _state.get();
        _state->OnCompleted([state, onError = std::move(onError)]() mutable {
            const auto& error = state->Error();
            if (error && !Core::IsCancellation(error)) {
                onError(error);
            }
        });
    }

    template <class U>
    static Task FromResult(U&& value)
        requires(!std::is_void_v<T>)
    {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->SetValue(std::forward<U>(value));
        state->Complete();
        return Task(std::move(state));
    }
    static Task CompletedTask()
        requires std::is_void_v<T>
    {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->Complete();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->SetError(std::move(error));
        state->Complete();
        return Task(std::move(state));
    }
    static Task FromCanceled() { return FromException(std::make_exception_ptr(Core::OperationCanceledException())); }

    const std::shared_ptr<Detail::TaskState<T>>& State() const noexcept { return _state; }

private:
    std::shared_ptr<Detail::TaskState<T>> _state;
};

namespace Detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    this->Attach(std::coroutine_handle<Promise>::from_promise(*this));
    return Task<T>(this->_state);
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    Attach(std::coroutine_handle<Promise>::from_promise(*this));
    return Task<void>(_state);
}
} // namespace Detail

inline Task<> CompletedTask() { return Task<>::CompletedTask(); }

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    return Task<std::decay_t<T>>::FromResult(std::forward<T>(value));
}

// The producer side of a task completed by hand. Copies share one task; the first completion wins and
// later ones are ignored. When every copy is gone without completing, the waiters are abandoned.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _producer(std::make_shared<Producer>()) {}

    ::Platform::Tasks::Task<T> Task() const { return ::Platform::Tasks::Task<T>(_producer->state); }

    template <class U>
    bool TrySetResult(U&& value)
        requires(!std::is_void_v<T>)
    {
        if (_producer->state->IsCompleted()) {
            return false;
        }
        _producer->state->SetValue(std::forward<U>(value));
        _producer->state->Complete();
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (_producer->state->IsCompleted()) {
            return false;
        }
        _producer->state->Complete();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (_producer->state->IsCompleted()) {
            return false;
        }
        _producer->state->SetError(std::move(error));
        _producer->state->Complete();
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(Core::OperationCanceledException())); }

    template <class U>
    void SetResult(U&& value)
        requires(!std::is_void_v<T>)
    {
        TrySetResult(std::forward<U>(value));
    }
    void SetResult()
        requires std::is_void_v<T>
    {
        TrySetResult();
    }
    void SetException(std::exception_ptr error) { TrySetException(std::move(error)); }
    void SetCanceled() { TrySetCanceled(); }

    bool IsCompleted() const noexcept { return _producer->state->IsCompleted(); }

private:
    struct Producer {
        std::shared_ptr<Detail::TaskState<T>> state = std::make_shared<Detail::TaskState<T>>();
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() { state->Abandon(); }
    };
    std::shared_ptr<Producer> _producer;
};

} // namespace Platform::Tasks
