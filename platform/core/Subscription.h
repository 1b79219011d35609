#pragma once

#include <functional>
#include <utility>

namespace Platform::Core {

// A disposable undo action: unsubscribes a handler, removes a registration, releases a hold.
// Runs its action at most once, on Dispose() or when destroyed. Move-only.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : _dispose(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : _dispose(std::exchange(other._dispose, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            _dispose = std::exchange(other._dispose, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto dispose = std::exchange(_dispose, nullptr)) {
            dispose();
        }
    }

    // Gives up the undo action: the subscription then lasts as long as the event source.
    void Detach() noexcept { _dispose = nullptr; }

    bool IsActive() const noexcept { return static_cast<bool>(_dispose); }

private:
    std::function<void()> _dispose;
};

} // namespace Platform::Core
