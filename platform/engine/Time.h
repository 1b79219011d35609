#pragma once

#include <cstdint>

namespace Platform::Engine {

// The engine's clocks as of the current frame, read by game code anywhere (like a static time class).
// Values come from the running Engine; without one they are all zero.
class Time {
public:
    // Scaled game time since start, seconds (single precision, as gameplay timers compare it).
    static float GameTime();
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
};

} // namespace Platform::Engine
