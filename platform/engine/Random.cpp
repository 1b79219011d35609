#include "platform/engine/Random.h"

#include <cmath>
#include <random>

namespace Platform::Engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}
} // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(Generator()() >> 8) / static_cast<float>((1u << 24) - 1u);
}

Vector2 Random::InsideUnitCircle() {
    // The square root of the radius keeps the density even over the area.
    const float angle = Value() * 2.f * Mathf::Pi;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

} // namespace Platform::Engine
