/*
 * Holds the state of one orangery run and answers questions about it from the rules. Level values
 * go through CurrentLevelRules, so they fall back to 0 when there are no rules or no such level.
 * SetConfig has to come first for a run to have lives and levels. Methods that raise events change
 * the state beforehand, so listeners read the new values.
 */
#include "games/orangery/OrangeryModel.h"

#include "framework/common/extensions/WeightedExtensions.h"
#include "games/common/BoosterUses.h"
#include "platform/engine/Random.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

namespace {

// Gives the weighted pick a plain int function to draw from; the upper bound is never drawn.
int EngineRandomRange(int minInclusive, int maxExclusive) {
    return Platform::Engine::Random::Range(minInclusive, maxExclusive);
}

} // namespace

std::int32_t OrangeryModel::FreeHealthBoosterUses() const {
    // The limit comes from the rules and the used count from this model, so a bonus-level run,
    // whose limits are set to 0, has no free uses.
    return _config ? Common::FreeUsesLeft(_config->FreeHealthBoosterUsesPerSession, HealthBoosterUsed) : 0;
}

std::int32_t OrangeryModel::FreeMagnetBoosterUses() const {
    return _config ? Common::FreeUsesLeft(_config->FreeMagnetBoosterUsesPerSession, MagnetBoosterUsed) : 0;
}

std::int32_t OrangeryModel::FreeDestroyWaspBoosterUses() const {
    return _config ? Common::FreeUsesLeft(_config->FreeDestroyWaspBoosterUsesPerSession, DestroyWaspBoosterUsed) : 0;
}

std::optional<Balance::CurrencyValue> OrangeryModel::HealthBoosterPrice() const {
    return _config ? _config->HealthBoosterPrice : std::nullopt;
}

std::optional<Balance::CurrencyValue> OrangeryModel::MagnetBoosterPrice() const {
    return _config ? _config->MagnetBoosterPrice : std::nullopt;
}

std::optional<Balance::CurrencyValue> OrangeryModel::DestroyWaspBoosterPrice() const {
    return _config ? _config->DestroyWaspBoosterPrice : std::nullopt;
}

std::int32_t OrangeryModel::FlowersToWin() const {
    const auto* level = CurrentLevelRules();
    return level ? level->FlowerToWin : 0;
}

float OrangeryModel::SecondsForSpawn() const {
    const auto* level = CurrentLevelRules();
    return level ? level->SecondsForSpawn : 0.f;
}

float OrangeryModel::WaspSpeed() const {
    const auto* level = CurrentLevelRules();
    return level ? level->WaspSpeed : 0.f;
}

float OrangeryModel::FlowerSpeed() const {
    const auto* level = CurrentLevelRules();
    return level ? level->FlowerSpeed : 0.f;
}

void OrangeryModel::SetIsPaused(bool isPaused) {
    if (_isPaused == isPaused) {
        return;
    }
    _isPaused = isPaused;
    PauseChanged.Raise(isPaused);
}

std::shared_ptr<const ISpawnerDropVariant> OrangeryModel::GetRandomSpawnForSpawner(std::int32_t& spawnerIndex) const {
    // Set first, so that each early return leaves -1 with the null result.
    spawnerIndex = -1;
    const auto* level = CurrentLevelRules();
    if (!level) {
        return nullptr;
    }
    // Kept apart from spawnerIndex until a drop is found: if spawn point 2 is picked but yields no
    // drop, the caller gets -1, not 2.
    std::int32_t index = -1;
    const auto spawner = Fablegrove::Common::WeightedExtensions::GetWeightedRandom(level->Spawners, EngineRandomRange, index);
    if (!spawner) {
        return nullptr;
    }
    auto drop = Fablegrove::Common::WeightedExtensions::GetWeightedRandom(spawner->DropVariants(), EngineRandomRange);
    if (drop) {
        spawnerIndex = index;
    }
    return drop;
}

std::int32_t OrangeryModel::MaxLevel() const {
    return _config ? static_cast<std::int32_t>(_config->Levels().size()) : 0;
}

void OrangeryModel::SetConfig(std::shared_ptr<OrangeryConfig> config, bool isBonusLevel) {
    _config = std::move(config);
    // Must follow the assignment of _config, which MaxHealth reads; without rules the run has 0
    // lives.
    _health = MaxHealth();
    if (isBonusLevel && _config) {
        _config->SetBonusLevel(true);
        // Comes after SetBonusLevel, because MaxLevel counts the levels in use. With 4 bonus
        // levels this picks index 0 to 3.
        _level = Platform::Engine::Random::Range(0, MaxLevel());
    }
}

void OrangeryModel::LoadNextLevel() {
    // _level is 0-based: with 3 levels, index 2 gives 3 >= 3 and stays, so no event is raised
    // either.
    if (!_config || _level + 1 >= MaxLevel()) {
        return;
    }
    _flowerCount = 0;
    ++_level;
    ProgressBarChanged.Raise();
    LevelLoaded.Raise();
}

void OrangeryModel::RestartLevel() {
    _health = RestartHealth;
    HealthIncreased.Raise();
    ProgressBarChanged.Raise();
    LevelLoaded.Raise();
}

void OrangeryModel::HealthDecrease(std::int32_t damage) {
    _health -= damage;
    HealthDecreased.Raise();
}

void OrangeryModel::FlowerCountIncrease(std::int32_t count) {
    _flowerCount += count;
    ProgressBarChanged.Raise();
}

const OrangeryLevel* OrangeryModel::CurrentLevelRules() const {
    // Covers an empty level list as well, since level 0 is then already out of range.
    if (!_config || _level < 0 || _level >= MaxLevel()) {
        return nullptr;
    }
    return _config->Levels()[static_cast<std::size_t>(_level)].get();
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
