/*
 * Implements cooperative cancellation around a CancellationState that a source shares with its
 * tokens. Callbacks registered through a token are kept in that state and run synchronously inside
 * Cancel, which takes effect once and cannot be undone. Cancellation arrives by a direct call,
 * from a timer on the frame scheduler, or from a parent token of a linked source. Timers, parent
 * links and registrations refer to the state weakly, so none of them keeps it alive.
 */
#include "platform/tasks/CancellationToken.h"

#include "platform/core/Exceptions.h"
#include "platform/tasks/FrameScheduler.h"

#include <algorithm>
#include <exception>

namespace Platform::Tasks {

namespace Detail {

class CancellationState : public std::enable_shared_from_this<CancellationState> {
public:
    bool cancelled = false;
    bool disposed = false;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    std::uint64_t nextId = 1;
    std::vector<Core::Subscription> parentLinks;
    Core::Subscription timer;

    void Cancel() {
        if (cancelled) {
            return;
        }
        // Set before any callback runs, so a callback that cancels again returns at once, and one
        // that registers another callback has it run immediately.
        cancelled = true;
        // A callback may release the last source or token; this reference keeps the state alive
        // until the loop is done.
        auto self = shared_from_this();
        // The list is taken out of the state first, so callbacks that drop registrations do not
        // alter the vector being walked. It also means that dropping a registration from inside a
        // callback no longer stops the one it belongs to from running.
        auto pending = std::move(callbacks);
        callbacks.clear();
        timer.Dispose();
        std::exception_ptr firstError;
        for (auto& [id, callback] : pending) {
            try {
                callback();
            } catch (...) {
                // One failing callback does not keep the others from running. The first exception
                // is rethrown at the end and later ones are discarded.
                if (!firstError) {
                    firstError = std::current_exception();
                }
            }
        }
        if (firstError) {
            std::rethrow_exception(firstError);
        }
    }

    Core::Subscription Register(std::function<void()> callback) {
        // After cancellation the callback runs right here, before Register returns, and its
        // exceptions reach the caller. Nothing is stored, so the returned subscription is empty.
        if (cancelled) {
            callback();
            return {};
        }
        // Ids are never reused within a state, so a registration removes exactly its own entry
        // even after others have gone.
        const auto id = nextId++;
        callbacks.emplace_back(id, std::move(callback));
        std::weak_ptr<CancellationState> weak = shared_from_this();
        return Core::Subscription([weak, id] {
            if (auto state = weak.lock()) {
                std::erase_if(state->callbacks, [id](const auto& entry) { return entry.first == id; });
            }
        });
    }
};

} // namespace Detail

bool CancellationToken::IsCancellationRequested() const noexcept { return _state && _state->cancelled; }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) {
        throw Core::OperationCanceledException();
    }
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) {
        return {};
    }
    return _state->Register(std::move(callback));
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<Detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens) {
    return CreateLinkedTokenSource(std::vector<CancellationToken>(tokens));
}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource source;
    std::weak_ptr<Detail::CancellationState> weak = source._state;
    for (const auto& token : tokens) {
        // Tokens that can never be cancelled need no link.
        if (!token.CanBeCanceled()) {
            continue;
        }
        if (token.IsCancellationRequested()) {
            source._state->Cancel();
            continue;
        }
        // The new state owns the link to its parent, while the parent's callback sees the new
        // state only weakly; a long-lived parent therefore does not hold on to linked sources that
        // are gone.
        source._state->parentLinks.push_back(token.Register([weak] {
            if (auto state = weak.lock()) {
                state->Cancel();
            }
        }));
    }
    return source;
}

bool CancellationTokenSource::IsCancellationRequested() const noexcept { return _state->cancelled; }

void CancellationTokenSource::Cancel() { _state->Cancel(); }

void CancellationTokenSource::CancelAfter(std::int64_t milliseconds) {
    if (_state->cancelled || _state->disposed) {
        return;
    }
    // Zero or a negative delay cancels before returning and needs no scheduler; only a positive
    // delay requires a current one.
    if (milliseconds <= 0) {
        _state->Cancel();
        return;
    }
    auto* scheduler = FrameScheduler::Current();
    if (!scheduler) {
        throw Core::InvalidOperationException("CancelAfter needs a running frame clock");
    }
    std::weak_ptr<Detail::CancellationState> weak = _state;
    _state->timer = scheduler->ScheduleCallback(DelayType::Realtime, milliseconds, [weak] {
        if (auto state = weak.lock()) {
            state->Cancel();
        }
    });
}

// Does not cancel: the flag and the registered callbacks stay as they are, and a later Cancel
// still runs them. CancelAfter does nothing from here on.
void CancellationTokenSource::Dispose() {
    _state->disposed = true;
    _state->parentLinks.clear();
    _state->timer.Dispose();
}

bool CancellationTokenSource::IsDisposed() const noexcept { return _state->disposed; }

} // namespace Platform::Tasks
