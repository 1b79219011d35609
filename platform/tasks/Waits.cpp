/*
 * Turns waits on the frame clock into tasks. Each wait is a coroutine that awaits a WaitAwaiter,
 * which puts a shared node with the coroutine's handle into a scheduler queue and suspends. The
 * wait ends through the scheduler or through the token's callback, which stores a cancellation
 * error in the node and fires it. A token that is already cancelled skips the queue, and the wait
 * throws when it resumes.
 */
#include "platform/tasks/Waits.h"

#include "platform/core/Exceptions.h"

namespace Platform::Tasks {

namespace {

enum class WaitKind { NextFrame, EndOfFrame, Timer, Poll };

class WaitAwaiter {
public:
    WaitAwaiter(WaitKind kind, CancellationToken token) : _kind(kind), _token(std::move(token)) {}
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;
    ~WaitAwaiter() {
        // The frame is going away while still queued: make sure the clock never resumes it.
        if (_node && !_node->done) {
            _node->done = true;
            _node->handle = nullptr;
            _node->cancelRegistration.Dispose();
        }
    }

    WaitAwaiter& Timer(DelayType type, std::int64_t milliseconds) {
        _delayType = type;
        _milliseconds = milliseconds;
        return *this;
    }
    WaitAwaiter& Poll(std::function<bool()> predicate) {
        _predicate = std::move(predicate);
        return *this;
    }

    bool await_ready() {
        // No suspension for a cancelled token: await_resume runs straight away and throws.
        if (_token.IsCancellationRequested()) {
            return true;
        }
        return _kind == WaitKind::Poll && _predicate();
    }

    bool await_suspend(std::coroutine_handle<> handle) {
        auto* scheduler = FrameScheduler::Current();
        if (!scheduler) {
            // An exception thrown here resumes the coroutine and surfaces at its co_await.
            throw Core::InvalidOperationException("Waiting on the frame clock needs a running engine");
        }
        _node = std::make_shared<Detail::WaitNode>();
        _node->handle = handle;
        // await_ready has already called the predicate once by now; moving it out means a poll
        // awaiter serves a single wait.
        _node->predicate = std::move(_predicate);
        if (_token.CanBeCanceled()) {
            // Held weakly so that the token's callback does not keep a finished wait's node alive.
            std::weak_ptr<Detail::WaitNode> weak = _node;
            _node->cancelRegistration = _token.Register([weak] {
                if (auto node = weak.lock(); node && !node->done) {
                    // Set before Fire, because await_resume looks for the error when the coroutine
                    // continues.
                    node->error = std::make_exception_ptr(Core::OperationCanceledException());
                    node->Fire();
                }
            });
        }
        switch (_kind) {
        case WaitKind::NextFrame:
            scheduler->EnqueueNextFrame(_node);
            break;
        case WaitKind::EndOfFrame:
            scheduler->EnqueueEndOfFrame(_node);
            break;
        case WaitKind::Timer:
            // The deadline is in nanoseconds on the same clock that is read here: 250 ms adds
            // 250,000,000.
            scheduler->EnqueueTimer(_delayType, scheduler->NowNs(_delayType) + _milliseconds * 1'000'000, _node);
            break;
        case WaitKind::Poll:
            scheduler->EnqueuePoll(_node);
            break;
        }
        return true;
    }

    void await_resume() {
        if (_node && _node->error) {
            std::rethrow_exception(_node->error);
        }
        // Covers the wait that never got a node, and also a token cancelled by the time a normal
        // wake-up arrives.
        _token.ThrowIfCancellationRequested();
    }

private:
    WaitKind _kind;
    CancellationToken _token;
    DelayType _delayType = DelayType::DeltaTime;
    std::int64_t _milliseconds = 0;
    std::function<bool()> _predicate;
    std::shared_ptr<Detail::WaitNode> _node;
};

} // namespace

Task<> NextFrame(CancellationToken token) { co_await WaitAwaiter(WaitKind::NextFrame, std::move(token)); }

Task<> DelayFrame(int frames, CancellationToken token) {
    // Needed for zero or negative `frames`, where the loop below never looks at the token.
    token.ThrowIfCancellationRequested();
    for (int i = 0; i < frames; ++i) {
        co_await WaitAwaiter(WaitKind::NextFrame, token);
    }
}

Task<> EndOfFrame(CancellationToken token) { co_await WaitAwaiter(WaitKind::EndOfFrame, std::move(token)); }

Task<> Delay(std::int64_t milliseconds, DelayType type, CancellationToken token) {
    WaitAwaiter awaiter(WaitKind::Timer, std::move(token));
    // A negative delay counts as 0, which still suspends, since await_ready lets only polls and
    // cancelled tokens through.
    awaiter.Timer(type, milliseconds < 0 ? 0 : milliseconds);
    co_await awaiter;
}

Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    WaitAwaiter awaiter(WaitKind::Poll, std::move(token));
    awaiter.Poll(std::move(predicate));
    co_await awaiter;
}

Task<> SwitchToMainThread(CancellationToken token) {
    return token.IsCancellationRequested() ? Task<>::FromCanceled() : CompletedTask();
}

} // namespace Platform::Tasks
