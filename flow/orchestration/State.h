#pragma once

#include "platform/json/EnumNames.h"

namespace Quillmoor::Fablegrove::Orchestration {

// The application's screens. Merge, Builder, GameScreen and Settings are substates of Meta;
// GameBonusLevel is a substate of Game.
enum class State {
    Bootstrap = 0,
    LogIn = 1,
    Loading = 2,
    Merge = 3,
    Builder = 4,
    GameScreen = 5,
    Game = 6,
    GameBonusLevel = 7,
    Meta = 8,
    Settings = 9,
};
FG_JSON_ENUM(State, Bootstrap, LogIn, Loading, Merge, Builder, GameScreen, Game, GameBonusLevel, Meta, Settings)

} // namespace Quillmoor::Fablegrove::Orchestration
