/*
 * Drives the frame loop and keeps its clocks, with Time as a static front that reads whichever
 * engine is current. Construction makes this engine and its scheduler current and remembers the
 * previous ones; destruction puts them back. Step first advances the clocks and hands them to the
 * scheduler, then goes through the phases in enum order, passing control to handlers, the world or
 * the scheduler.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

#include <cmath>

namespace Platform::Engine {

namespace {
Engine*& CurrentEngine() {
    static Engine* current = nullptr;
    return current;
}

std::int64_t ToNs(double seconds) {
    // Rounds to the nearest nanosecond, so 0.016 s becomes 16000000. The clocks add up integers
    // and do not gather floating-point error as they grow.
    return static_cast<std::int64_t>(std::llround(seconds * 1e9));
}
} // namespace

Engine::Engine()
    : _previous(CurrentEngine()), _scheduler(std::make_unique<Tasks::FrameScheduler>()),
      _previousScheduler(Tasks::FrameScheduler::Current()) {
    // The engine and its scheduler become current before the world is built, so code run by the
    // world's constructor already finds them.
    CurrentEngine() = this;
    Tasks::FrameScheduler::SetCurrent(_scheduler.get());
    _world = std::make_unique<World>();
}

Engine::~Engine() {
    // Objects go first, while the clock still runs: their OnDestroy may cancel flows that wait on it.
    _world->Shutdown();
    _world.reset();
    // Pending waits are torn down while this engine is still current, so their frames can clean up.
    _scheduler.reset();
    Tasks::FrameScheduler::SetCurrent(_previousScheduler);
    // A newer engine may have become current since; it is then left in place.
    if (CurrentEngine() == this) {
        CurrentEngine() = _previous;
    }
}

Engine* Engine::Current() noexcept {
    return CurrentEngine();
}

void Engine::Step(double deltaSeconds) {
    if (deltaSeconds < 0) {
        deltaSeconds = 0;
    }
    _inFrame = true;
    const auto rawNs = ToNs(deltaSeconds);
    ++_frameCount;
    _unscaledNs += rawNs;
    _realNs += rawNs;
    // Scaled from the original delta rather than the rounded one. With a scale of 0.5, a 0.02 s
    // frame adds 20 ms to the unscaled clock and 10 ms to the scaled one; with a scale of 0 the
    // scaled clock stands still while frames go on.
    const auto scaledNs = ToNs(deltaSeconds * static_cast<double>(_timeScale));
    _scaledNs += scaledNs;
    _unscaledDeltaTime = static_cast<float>(deltaSeconds);
    _deltaTime = static_cast<float>(deltaSeconds * static_cast<double>(_timeScale));
    // The clocks are final before the first phase, so waits and handlers see the same frame time
    // throughout.
    _scheduler->BeginFrame(_frameCount, _scaledNs, _unscaledNs, _realNs);

    for (int index = 0; index < static_cast<int>(FramePhase::Count); ++index) {
        const auto phase = static_cast<FramePhase>(index);
        RunPhase(phase);
        switch (phase) {
        case FramePhase::PendingStarts:
            _world->RunPendingStarts();
            break;
        case FramePhase::Update:
            _world->RunUpdates();
            break;
        case FramePhase::TaskResumptions:
            _scheduler->RunResumptions();
            break;
        case FramePhase::LateUpdate:
            _world->RunLateUpdates();
            break;
        case FramePhase::EndOfFrame:
            _scheduler->RunEndOfFrame();
            break;
        case FramePhase::DeferredDestroy:
            _world->RunDeferredDestroys();
            break;
        // The remaining phases have no work of the engine's own and run just their handlers.
        default:
            break;
        }
    }
    _inFrame = false;
}

void Engine::StepFrames(int frames, double deltaSeconds) {
    for (int i = 0; i < frames; ++i) {
        Step(deltaSeconds);
    }
}

void Engine::AdvanceRealtime(double seconds) {
    if (seconds > 0) {
        // Only the real clock moves here. The scheduler learns of it at the next BeginFrame.
        _realNs += ToNs(seconds);
    }
}

Core::Subscription Engine::AddPhaseHandler(FramePhase phase, std::function<void()> handler) {
    // Ids are not reused, so a subscription still finds its own handler after others were removed
    // and positions shifted.
    const auto id = _nextHandlerId++;
    auto& handlers = _phases[static_cast<std::size_t>(phase)];
    handlers.push_back(PhaseHandler{id, std::move(handler)});
    return Core::Subscription([this, phase, id] {
        std::erase_if(_phases[static_cast<std::size_t>(phase)], [id](const PhaseHandler& h) { return h.id == id; });
    });
}

void Engine::RunPhase(FramePhase phase) {
    auto& handlers = _phases[static_cast<std::size_t>(phase)];
    if (handlers.empty()) {
        return;
    }
    // Handlers may add or remove handlers while the phase runs.
    std::vector<std::uint64_t> ids;
    ids.reserve(handlers.size());
    for (const auto& h : handlers) {
        ids.push_back(h.id);
    }
    for (auto id : ids) {
        // Each id is looked up afresh: a handler removed earlier in this phase is skipped, and one
        // added during it waits for the next run.
        for (auto& h : handlers) {
            if (h.id == id) {
                // Runs a copy, because the handler may remove itself or make the vector
                // reallocate, which would destroy the function while it executes. The break then
                // leaves the loop before the possibly invalid iterator is used again.
                auto fn = h.handler;
                fn();
                break;
            }
        }
    }
}

float Time::GameTime() {
    auto* e = Engine::Current();
    // Divides in double and narrows last, which keeps the precision of a large nanosecond count.
    // Without an engine the times read 0 and the scale reads 1.
    return e ? static_cast<float>(static_cast<double>(e->GameTimeNs()) / 1e9) : 0.f;
}
float Time::DeltaTime() {
    auto* e = Engine::Current();
    return e ? e->DeltaTime() : 0.f;
}
float Time::UnscaledTime() {
    auto* e = Engine::Current();
    return e ? static_cast<float>(static_cast<double>(e->UnscaledTimeNs()) / 1e9) : 0.f;
}
float Time::UnscaledDeltaTime() {
    auto* e = Engine::Current();
    return e ? e->UnscaledDeltaTime() : 0.f;
}
double Time::RealtimeSinceStartup() {
    auto* e = Engine::Current();
    return e ? static_cast<double>(e->RealtimeNs()) / 1e9 : 0.0;
}
float Time::TimeScale() {
    auto* e = Engine::Current();
    return e ? e->TimeScale() : 1.f;
}
void Time::SetTimeScale(float scale) {
    // Without an engine the new scale is dropped.
    if (auto* e = Engine::Current()) {
        e->SetTimeScale(scale);
    }
}
std::int64_t Time::FrameCount() {
    auto* e = Engine::Current();
    return e ? e->FrameCount() : 0;
}

} // namespace Platform::Engine
