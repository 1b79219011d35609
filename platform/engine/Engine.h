#pragma once

#include "platform/core/Subscription.h"
#include "platform/tasks/FrameScheduler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Engine {

class World;

// The phases of one frame, in the order Step runs them.
enum class FramePhase {
    Time,
    PlatformEvents,
    Input,
    PendingStarts,
    Update,
    ContainerTick,
    TaskResumptions,
    Animations,
    LateUpdate,
    Render,
    EndOfFrame,
    DeferredDestroy,
    Count
};

// The frame loop. One engine is current at a time (the newest one constructed); it owns the frame clock
// that every wait runs on and the world of scene objects. Step advances exactly one frame, so tests drive
// time and never sleep. Within a phase, the handlers added with AddPhaseHandler run first, then the
// engine's own work for it (Start of new components, Update, LateUpdate, removal of destroyed objects).
// Destroying the engine destroys every object first (their OnDisable/OnDestroy run), then the clock.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine* Current() noexcept;

    // Runs one frame that lasted `deltaSeconds` of real time.
    void Step(double deltaSeconds);
    // Runs `frames` frames of `deltaSeconds` each.
    void StepFrames(int frames, double deltaSeconds);
    // Lets real time pass without a frame (the application was suspended).
    void AdvanceRealtime(double seconds);

    // Adds work to a phase; handlers of one phase run in the order they were added.
    Core::Subscription AddPhaseHandler(FramePhase phase, std::function<void()> handler);

    Tasks::FrameScheduler& Scheduler() noexcept { return *_scheduler; }
    // The scene objects of this engine; null only while the engine is being destroyed.
    World* TryGetWorld() noexcept { return _world.get(); }

    std::int64_t FrameCount() const noexcept { return _frameCount; }
    std::int64_t GameTimeNs() const noexcept { return _scaledNs; }
    std::int64_t UnscaledTimeNs() const noexcept { return _unscaledNs; }
    std::int64_t RealtimeNs() const noexcept { return _realNs; }
    float DeltaTime() const noexcept { return _deltaTime; }
    float UnscaledDeltaTime() const noexcept { return _unscaledDeltaTime; }
    float TimeScale() const noexcept { return _timeScale; }
    void SetTimeScale(float scale) noexcept { _timeScale = scale < 0.f ? 0.f : scale; }
    bool IsInFrame() const noexcept { return _inFrame; }

private:
    struct PhaseHandler {
        std::uint64_t id;
        std::function<void()> handler;
    };
    void RunPhase(FramePhase phase);

    Engine* _previous = nullptr;
    std::unique_ptr<Tasks::FrameScheduler> _scheduler;
    Tasks::FrameScheduler* _previousScheduler = nullptr;
    std::unique_ptr<World> _world;
    std::array<std::vector<PhaseHandler>, static_cast<std::size_t>(FramePhase::Count)> _phases;
    std::uint64_t _nextHandlerId = 1;
    std::int64_t _frameCount = 0;
    std::int64_t _scaledNs = 0;
    std::int64_t _unscaledNs = 0;
    std::int64_t _realNs = 0;
    float _deltaTime = 0.f;
    float _unscaledDeltaTime = 0.f;
    float _timeScale = 1.f;
    bool _inFrame = false;
};

} // namespace Platform::Engine
