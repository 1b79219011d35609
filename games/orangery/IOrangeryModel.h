#pragma once

#include "framework/balance/CurrencyValue.h"
#include "games/orangery/OrangeryConfig.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Games::Orangery {

// The catch game's run as the orangery views and boosters read it. Events are raised after the change.
class IOrangeryModel {
public:
    virtual ~IOrangeryModel() = default;

    Platform::Core::Event<> HealthDecreased;
    Platform::Core::Event<> HealthIncreased;
    // Caught flowers or the level changed.
    Platform::Core::Event<> ProgressBarChanged;
    Platform::Core::Event<bool> PauseChanged;

    virtual std::int32_t Health() const = 0;
    virtual std::int32_t MaxHealth() const = 0;
    // The run's free uses left, never below 0; 0 without rules.
    virtual std::int32_t FreeHealthBoosterUses() const = 0;
    virtual std::int32_t FreeMagnetBoosterUses() const = 0;
    virtual std::int32_t FreeDestroyWaspBoosterUses() const = 0;
    // None without rules.
    virtual std::optional<Balance::CurrencyValue> HealthBoosterPrice() const = 0;
    virtual std::optional<Balance::CurrencyValue> MagnetBoosterPrice() const = 0;
    virtual std::optional<Balance::CurrencyValue> DestroyWaspBoosterPrice() const = 0;
    virtual std::int32_t MagnetBoosterCount() const = 0;
    virtual std::int32_t DestroyEnemyBoosterCount() const = 0;
    virtual std::int32_t FlowerCount() const = 0;
    // The current level's values; 0 while there is no such level.
    virtual std::int32_t FlowersToWin() const = 0;
    virtual float SecondsForSpawn() const = 0;
    virtual float WaspSpeed() const = 0;
    virtual float FlowerSpeed() const = 0;
    // 1-based.
    virtual std::int32_t CurrentLevel() const = 0;
    virtual bool IsPaused() const = 0;
    // What falls next and from which spawn point: a weighted pick of a spawn point of the current level,
    // then of one of its drops, with the engine's random source. None (and index -1) when nothing can be
    // picked.
    virtual std::shared_ptr<const ISpawnerDropVariant> GetRandomSpawnForSpawner(std::int32_t& spawnerIndex) const = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
