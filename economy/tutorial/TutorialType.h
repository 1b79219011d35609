#pragma once

#include "platform/json/EnumNames.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Tutorial {

// The tutorial steps; each is shown once and then remembered as completed.
enum class TutorialType : std::int32_t {
    GameRules = 0,
    QuestComplete = 1,
    BuilderStars = 2,
    // Points at the star panel once the player has stars on the board.
    StarPanel = 3,
    BuilderPlay = 4,
    MergeItems = 5,
    DropMachine = 6,
    BuilderScroll = 7,
    Blocker = 8,
};
FG_JSON_ENUM(TutorialType, GameRules, QuestComplete, BuilderStars, StarPanel, BuilderPlay, MergeItems, DropMachine,
             BuilderScroll, Blocker)

// Every step, in declaration order.
inline constexpr TutorialType AllTutorialTypes[] = {
    TutorialType::GameRules,  TutorialType::QuestComplete, TutorialType::BuilderStars,
    TutorialType::StarPanel,  TutorialType::BuilderPlay,   TutorialType::MergeItems,
    TutorialType::DropMachine, TutorialType::BuilderScroll, TutorialType::Blocker,
};

} // namespace Quillmoor::Fablegrove::Tutorial
