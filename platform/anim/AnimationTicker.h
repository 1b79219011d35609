#pragma once

#include "platform/core/Subscription.h"

#include <cstdint>
#include <functional>

namespace Platform::Engine {
class Engine;
}

namespace Platform::Anim {

// Calls a component's animation step in every FramePhase::Animations of the current Engine while it runs,
// with the scaled seconds since the previous step (or since Start). Components start it when enabled and
// stop it when disabled. A copy (a cloned component) does not tick until started itself.
class AnimationTicker {
public:
    using Tick = std::function<void(double deltaSeconds)>;

    AnimationTicker() = default;
    AnimationTicker(const AnimationTicker&) {}
    AnimationTicker& operator=(const AnimationTicker&) { return *this; }
    ~AnimationTicker() = default;

    // Nothing without a running engine.
    void Start(Tick tick);
    void Stop();
    bool IsRunning() const noexcept { return _subscription.IsActive(); }

private:
    Core::Subscription _subscription;
    Tick _tick;
    Engine::Engine* _engine = nullptr;
    std::int64_t _lastNs = 0;
};

} // namespace Platform::Anim
