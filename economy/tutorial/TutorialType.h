#pragma once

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

} // namespace Quillmoor::Fablegrove::Tutorial
