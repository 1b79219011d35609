/*
 * Rejects unplayable levels while the rules are read from JSON, and switches a loaded config over
 * to its bonus levels.
 */
#include "games/orangery/OrangeryConfig.h"

#include "platform/json/JsonBinding.h"
#include "platform/json/JsonException.h"

#include <string>

namespace Quillmoor::Fablegrove::Games::Orangery {

void OrangeryLevel::OnJsonRead() const {
    if (FlowerToWin <= 0) {
        std::string reason = "flowerToWin must be above 0, not ";
        reason += std::to_string(FlowerToWin);
        throw Platform::Json::JsonException(std::move(reason));
    }
    // Written as a negation so that NaN fails too: NaN > 0 is false, but so is NaN <= 0, which
    // would let it through.
    if (!(SecondsForSpawn > 0.f)) {
        std::string reason = "secondsForSpawn must be above 0, not ";
        reason += std::to_string(SecondsForSpawn);
        throw Platform::Json::JsonException(std::move(reason));
    }
}

// Works one way: false changes nothing and does not bring back the ordinary levels or the free
// uses.
void OrangeryConfig::SetBonusLevel(bool isBonusLevel) {
    if (!isBonusLevel) {
        return;
    }
    FreeHealthBoosterUsesPerSession = 0;
    FreeMagnetBoosterUsesPerSession = 0;
    FreeDestroyWaspBoosterUsesPerSession = 0;
    // Copies the pointers, so both lists share the same level objects.
    _levelsInUse = _bonusLevels;
}

} // namespace Quillmoor::Fablegrove::Games::Orangery

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::SpawnerDropVariant);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::OrangerySpawner);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::OrangeryLevel);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::OrangeryConfig);
// The rules source holds its rules by shared pointer, and so reads them.
FG_JSON_INSTANTIATE_ONE(std::shared_ptr<Quillmoor::Fablegrove::Games::Orangery::OrangeryConfig>);
