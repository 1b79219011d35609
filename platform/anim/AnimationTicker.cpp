#include "platform/anim/AnimationTicker.h"

#include "platform/engine/Engine.h"

namespace Platform::Anim {

void AnimationTicker::Start(Tick tick) {
    Stop();
    _engine = Engine::Engine::Current();
    if (!_engine) {
        return;
    }
    _tick = std::move(tick);
    _lastNs = _engine->GameTimeNs();
    _subscription = _engine->AddPhaseHandler(Engine::FramePhase::Animations, [this] {
        const auto now = _engine->GameTimeNs();
        const double delta = static_cast<double>(now - _lastNs) / 1e9;
        _lastNs = now;
        // The step may destroy the component and this ticker with it, so nothing here runs after it.
        auto tick = _tick;
        if (tick) {
            tick(delta);
        }
    });
}

void AnimationTicker::Stop() {
    _subscription.Dispose();
    _tick = nullptr;
}

} // namespace Platform::Anim
