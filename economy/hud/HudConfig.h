#pragma once

#include "framework/balance/CurrencyType.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Hud {

// The HUD's settings of one currency, from the HUD configuration document.
struct HudCurrencyConfig {
    // The address of the currency's icon sprite; empty or missing: no icon.
    std::optional<std::string> IconAsset;
    // How much of the currency one flying icon stands for in a grant; must be above 0.
    std::int64_t ValuePerTrailItem = 1;

    FG_JSON_FIELDS(HudCurrencyConfig, FG_FIELD(IconAsset), FG_FIELD(ValuePerTrailItem))
};

// The HUD configuration document, a JSON text asset shipped with the game. A currency without an entry
// has no icon and no grants.
struct HudConfig {
    std::map<Balance::CurrencyType, HudCurrencyConfig> CurrencyConfigs;

    FG_JSON_FIELDS(HudConfig, FG_FIELD(CurrencyConfigs))
};

struct GetHudConfigResponse {
    // None when the source has no readable configuration.
    std::shared_ptr<Hud::HudConfig> HudConfig;

    FG_JSON_FIELDS(GetHudConfigResponse, FG_FIELD(HudConfig))
};

} // namespace Quillmoor::Fablegrove::Hud
