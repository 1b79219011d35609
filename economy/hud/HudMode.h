#pragma once

#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Hud {

// What the HUD shows, set by the application flow as a screen is entered.
enum class HudMode : std::int32_t {
    // The builder, the home screen.
    Home = 0,
    Merge = 1,
    // The mini-game selection.
    Adventure = 2,
    Settings = 3,
    // A mini-game.
    Game = 4,
};
FG_JSON_ENUM(HudMode, Home, Merge, Adventure, Settings, Game)

} // namespace Quillmoor::Fablegrove::Hud
