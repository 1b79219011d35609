#pragma once

#include "platform/core/Exceptions.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Tasks {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace Detail {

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

    void RemoveContinuation(std::uint64_t id) noexcept {
        std::erase_if(_continuations, [id](const Continuation& c) { return c.id == id; });
    }

    void SetError(std::exception_ptr error) noexcept { _error = std::move(error); }

    // Marks the task completed (with the error set before, if any) and resumes every waiter.
    void Complete() {
        if (IsCompleted()) {
            return;
        }
        _status = !_error                            ? TaskStatus::Succeeded
                  : Core::IsCancellation(_error) ? TaskStatus::Canceled
                                                     : TaskStatus::Faulted;
        auto self = shared_from_this();
        auto continuations = std::move(_continuations);
        _continuations.clear();
        for (auto& c : continuations) {
            if (c.handle) {
                c.handle.resume();
            } else if (c.callback) {
                c.callback();
            }
        }
    }

    // Nothing can complete this task any more (its coroutine frame or its completion source is gone):
    // the coroutines waiting for it can never resume, so their frames are destroyed, which in turn
    // abandons whatever they were computing.
    void Abandon() noexcept {
        if (IsCompleted() || _abandoned) {
            return;
        }
        _abandoned = true;
        auto self = shared_from_this();
        auto continuations = std::move(_continuations);
        _continuations.clear();
        for (auto& c : continuations) {
            if (c.handle) {
                c.handle.destroy();
            }
        }
    }

    bool IsAbandoned() const noexcept { return _abandoned; }

    void RethrowIfFailed() const {
        if (_error) {
            std::rethrow_exception(_error);
        }
    }

private:
    struct Continuation {
        std::coroutine_handle<> handle;
        std::function<void()> callback;
        std::uint64_t id;
    };

    TaskStatus _status = TaskStatus::Pending;
    bool _abandoned = false;
    std::exception_ptr _error;
    std::vector<Continuation> _continuations;
    std::uint64_t _nextId = 1;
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
