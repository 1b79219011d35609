#include "games/orangery/OrangeryConfig.h"

#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

void OrangeryConfig::SetBonusLevel(bool isBonusLevel) {
    if (!isBonusLevel) {
        return;
    }
    FreeHealthBoosterUsesPerSession = 0;
    FreeMagnetBoosterUsesPerSession = 0;
    FreeDestroyWaspBoosterUsesPerSession = 0;
    _levelsInUse = _bonusLevels;
}

} // namespace Quillmoor::Fablegrove::Games::Orangery

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::SpawnerDropVariant);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::OrangerySpawner);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::OrangeryLevel);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Orangery::OrangeryConfig);
