#pragma once

#include "platform/engine/Math.h"

#include <cstdint>

namespace Platform::Engine {

// The engine's general random source: not reproducible across runs unless seeded (tests seed it).
// Game rules that the server replays use their own seeded generator instead.
class Random {
public:
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    // A point drawn evenly from the disc of radius 1 around the origin.
    static Vector2 InsideUnitCircle();
    static void InitState(std::uint32_t seed);
};

} // namespace Platform::Engine
