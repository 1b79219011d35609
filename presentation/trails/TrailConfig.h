#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Trails {

// The tuning of a trail: how long it takes, how its tokens leave, scatter and bend. Set where the trail
// service is configured (app/GameSetup.cpp for the game) or by the caller of one trail.
class TrailConfig {
public:
    TrailConfig() = default;
    TrailConfig(float duration, float curving, float spawnRelativeDuration, float explosionRadius,
                float explosionRelativeDuration, float maxSpawnDelay, std::int32_t maxAmount)
        : _curving(curving), _duration(duration), _spawnRelativeDuration(spawnRelativeDuration),
          _maxSpawnDelay(maxSpawnDelay), _maxAmount(maxAmount), _explosionRadius(explosionRadius),
          _explosionRelativeDuration(explosionRelativeDuration) {}

    // Sideways bend of a flight as a share of its length; 0 flies straight.
    float Curving() const noexcept { return _curving; }
    // Seconds for the whole trail, launches included, landings not.
    float Duration() const noexcept { return _duration; }
    // Share of the duration over which the launches are spread (0..1); below 0 all leave at once.
    float SpawnRelativeDuration() const noexcept { return _spawnRelativeDuration; }
    // Longest pause between two launches, in seconds (its absolute value counts).
    float MaxSpawnDelay() const noexcept { return _maxSpawnDelay; }
    // Most tokens one trail shows.
    std::int32_t MaxAmount() const noexcept { return _maxAmount; }
    // Radius around the start point over which tokens first scatter; 0 or less: no scatter.
    float ExplosionRadius() const noexcept { return _explosionRadius; }
    // Share of each token's travel spent scattering (0..1).
    float ExplosionRelativeDuration() const noexcept { return _explosionRelativeDuration; }

    // The same tuning with another duration.
    TrailConfig WithDuration(float duration) const {
        TrailConfig copy = *this;
        copy._duration = duration;
        return copy;
    }

private:
    float _curving = 0.f;
    float _duration = 0.f;
    float _spawnRelativeDuration = 0.f;
    float _maxSpawnDelay = 0.f;
    std::int32_t _maxAmount = 0;
    float _explosionRadius = 0.f;
    float _explosionRelativeDuration = 0.f;
};

} // namespace Quillmoor::Fablegrove::Trails
