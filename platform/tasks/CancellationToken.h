#pragma once

#include "platform/core/Subscription.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Platform::Tasks {

using CancellationTokenRegistration = Core::Subscription;

namespace Detail {
class CancellationState;
}

// A read-only view of a cancellation source. The default token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const noexcept;
    bool CanBeCanceled() const noexcept { return static_cast<bool>(_state); }
    void ThrowIfCancellationRequested() const;

    // Runs `callback` synchronously when the source is cancelled; at once when it already is.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) noexcept {
        return a._state == b._state;
    }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : _state(std::move(state)) {}
    std::shared_ptr<Detail::CancellationState> _state;
};

// The owner of a cancellation. Copies share one source. Callbacks run synchronously, in registration
// order, inside Cancel(); a failing callback does not stop the others and its exception is rethrown
// from Cancel() once all have run.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    static CancellationTokenSource CreateLinkedTokenSource(std::initializer_list<CancellationToken> tokens);
    static CancellationTokenSource CreateLinkedTokenSource(const std::vector<CancellationToken>& tokens);
    template <class... Tokens>
    static CancellationTokenSource CreateLinkedTokenSource(const CancellationToken& first, const Tokens&... rest) {
        return CreateLinkedTokenSource({first, rest...});
    }

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const noexcept;
    void Cancel();
    // Cancels after `milliseconds` of real time on the frame clock (replacing an earlier timer).
    void CancelAfter(std::int64_t milliseconds);
    // Releases the links to parent tokens and any pending timer; the source can no longer be cancelled
    // by them (a later Cancel() call still works).
    void Dispose();
    bool IsDisposed() const noexcept;

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

// Cancels the source and then releases it.
inline void CancelAndDispose(CancellationTokenSource& source) {
    source.Cancel();
    source.Dispose();
}

} // namespace Platform::Tasks
