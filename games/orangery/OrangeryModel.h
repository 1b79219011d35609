#pragma once

#include "games/orangery/IOrangeryModel.h"
#include "games/orangery/OrangeryConfig.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Games::Orangery {

// The current level, lives, caught flowers, booster uses and the pause flag of one run (the life of the
// orangery scene). The orangery service counts catches and hits and decides when a level ends.
class OrangeryModel final : public IOrangeryModel {
public:
    using Interfaces = Platform::Di::Types<IOrangeryModel>;

    // Lives given back when a lost level goes on.
    static constexpr std::int32_t RestartHealth = 3;

    // A level was started again after a level end; not raised for the first level of a run.
    Platform::Core::Event<> LevelLoaded;

    std::int32_t Health() const override { return _health; }
    void SetHealth(std::int32_t health) { _health = health; }
    std::int32_t MaxHealth() const override { return _config ? _config->MaxHealth : 0; }
    std::int32_t FreeHealthBoosterUses() const override;
    std::int32_t FreeMagnetBoosterUses() const override;
    std::int32_t FreeDestroyWaspBoosterUses() const override;
    std::optional<Balance::CurrencyValue> HealthBoosterPrice() const override;
    std::optional<Balance::CurrencyValue> MagnetBoosterPrice() const override;
    std::optional<Balance::CurrencyValue> DestroyWaspBoosterPrice() const override;
    std::int32_t MagnetBoosterCount() const override { return _config ? _config->MagnetBoosterCount : 0; }
    std::int32_t DestroyEnemyBoosterCount() const override { return _config ? _config->DestroyEnemyBoosterCount : 0; }
    std::int32_t FlowerCount() const override { return _flowerCount; }
    void SetFlowerCount(std::int32_t count) { _flowerCount = count; }
    std::int32_t FlowersToWin() const override;
    float SecondsForSpawn() const override;
    float WaspSpeed() const override;
    float FlowerSpeed() const override;
    std::int32_t CurrentLevel() const override { return _level + 1; }
    bool IsPaused() const override { return _isPaused; }
    // Raises PauseChanged when the flag changes.
    void SetIsPaused(bool isPaused);
    std::shared_ptr<const ISpawnerDropVariant> GetRandomSpawnForSpawner(std::int32_t& spawnerIndex) const override;

    // Booster uses in this run.
    std::int32_t HealthBoosterUsed = 0;
    std::int32_t MagnetBoosterUsed = 0;
    std::int32_t DestroyWaspBoosterUsed = 0;

    // The number of levels in use.
    std::int32_t MaxLevel() const;

    // Takes the rules and gives the run its lives; a bonus-level run gets no free uses and starts on a
    // random bonus level (the rules object itself is turned into bonus-level rules). Raises nothing, and
    // leaves the level, caught flowers and use counts as they are.
    void SetConfig(std::shared_ptr<OrangeryConfig> config, bool isBonusLevel);
    // After a won level: no flowers, the next level; nothing at the run's last level.
    void LoadNextLevel();
    // After a lost level: RestartHealth lives, the level and the caught flowers kept.
    void RestartLevel();
    void HealthDecrease(std::int32_t damage);
    void FlowerCountIncrease(std::int32_t count);

    void NotifyLevelLoaded() { LevelLoaded.Raise(); }
    void NotifyProgressBarChanged() { ProgressBarChanged.Raise(); }
    void NotifyHealthIncreased() { HealthIncreased.Raise(); }
    void NotifyHealthDecreased() { HealthDecreased.Raise(); }

private:
    // The level in play, or null without rules or outside their levels.
    const OrangeryLevel* CurrentLevelRules() const;

    std::shared_ptr<OrangeryConfig> _config;
    std::int32_t _health = 0;
    std::int32_t _flowerCount = 0;
    std::int32_t _level = 0;
    bool _isPaused = false;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
