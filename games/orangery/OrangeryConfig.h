#pragma once

#include "framework/balance/CurrencyValue.h"
#include "framework/common/extensions/IWeighted.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery {

// What a spawn point drops, as the playfield reads it.
class ISpawnerDropVariant : public Fablegrove::Common::IWeighted {
public:
    // "flower", "wasp" or "spider"; any other id drops nothing.
    virtual const std::string& Id() const = 0;
};

class SpawnerDropVariant final : public ISpawnerDropVariant {
public:
    SpawnerDropVariant() = default;
    SpawnerDropVariant(std::int32_t weight, std::string id) : _weight(weight), _id(std::move(id)) {}

    std::int32_t Weight() const override { return _weight; }
    const std::string& Id() const override { return _id; }

private:
    std::int32_t _weight = 0;
    std::string _id;

    FG_JSON_FIELDS(SpawnerDropVariant, FG_FIELD_NAMED(_weight, "weight"), FG_FIELD_NAMED(_id, "id"))
};

// One spawn point of a level. A spawn point that is not enabled (the flag is false unless the rules say
// otherwise) gets weight 0 when read, so it is never picked.
class OrangerySpawner final : public Fablegrove::Common::IWeighted {
public:
    std::int32_t Weight() const override { return _weight; }
    bool IsEnabled() const { return _isEnabled; }
    const std::vector<std::shared_ptr<SpawnerDropVariant>>& DropVariants() const { return _dropVariants; }

private:
    void OnJsonRead() {
        if (!_isEnabled) {
            _weight = 0;
        }
    }

    std::int32_t _weight = 0;
    bool _isEnabled = false;
    std::vector<std::shared_ptr<SpawnerDropVariant>> _dropVariants;

    FG_JSON_FIELDS(OrangerySpawner, FG_FIELD_NAMED(_weight, "weight"), FG_FIELD_NAMED(_isEnabled, "isEnabled"),
                   FG_FIELD_NAMED(_dropVariants, "dropVariants"))
};

// A level that cannot be played (no flowers to catch, or no time between spawns) fails the whole read.
struct OrangeryLevel {
    // Entry i belongs to spawn point i of the scene.
    std::vector<std::shared_ptr<OrangerySpawner>> Spawners;
    // Falling speeds in world units per second.
    float WaspSpeed = 0.f;
    float FlowerSpeed = 0.f;
    // Flowers to catch to win the level.
    std::int32_t FlowerToWin = 0;
    // Seconds between two spawns.
    float SecondsForSpawn = 0.f;

    void OnJsonRead() const;

    FG_JSON_FIELDS(OrangeryLevel, FG_FIELD_NAMED(Spawners, "spawners"), FG_FIELD(WaspSpeed), FG_FIELD(FlowerSpeed),
                   FG_FIELD(FlowerToWin), FG_FIELD(SecondsForSpawn))
};

// The orangery rules, from the text asset set on the orangery scene's installer.
class OrangeryConfig {
public:
    // Lives at the start of a run.
    std::int32_t MaxHealth = 0;
    std::int32_t FreeHealthBoosterUsesPerSession = 0;
    std::int32_t FreeMagnetBoosterUsesPerSession = 0;
    std::int32_t FreeDestroyWaspBoosterUsesPerSession = 0;
    std::optional<Balance::CurrencyValue> HealthBoosterPrice;
    std::optional<Balance::CurrencyValue> MagnetBoosterPrice;
    std::optional<Balance::CurrencyValue> DestroyWaspBoosterPrice;
    // Flowers one magnet pulls in; wasps or spiders one bubble carries away.
    std::int32_t MagnetBoosterCount = 0;
    std::int32_t DestroyEnemyBoosterCount = 0;

    // The levels in use, in play order: the ordinary ones once read, the bonus ones for a bonus-level run.
    const std::vector<std::shared_ptr<OrangeryLevel>>& Levels() const { return _levelsInUse; }
    const std::vector<std::shared_ptr<OrangeryLevel>>& BonusLevels() const { return _bonusLevels; }

    // A bonus-level run: no free uses, and the bonus levels are in use.
    void SetBonusLevel(bool isBonusLevel);

private:
    void OnJsonRead() { _levelsInUse = _levels; }

    std::vector<std::shared_ptr<OrangeryLevel>> _levels;
    std::vector<std::shared_ptr<OrangeryLevel>> _bonusLevels;
    std::vector<std::shared_ptr<OrangeryLevel>> _levelsInUse;

    FG_JSON_FIELDS(OrangeryConfig, FG_FIELD(MaxHealth), FG_FIELD(FreeHealthBoosterUsesPerSession),
                   FG_FIELD(FreeMagnetBoosterUsesPerSession), FG_FIELD(FreeDestroyWaspBoosterUsesPerSession),
                   FG_FIELD(HealthBoosterPrice), FG_FIELD(MagnetBoosterPrice), FG_FIELD(DestroyWaspBoosterPrice),
                   FG_FIELD(MagnetBoosterCount), FG_FIELD(DestroyEnemyBoosterCount), FG_FIELD_NAMED(_levels, "levels"),
                   FG_FIELD_NAMED(_bonusLevels, "bonusLevels"))
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
