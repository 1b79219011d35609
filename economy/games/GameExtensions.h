#pragma once

#include "economy/games/GameUnlockReward.h"

#include <span>
#include <vector>

namespace Quillmoor::Fablegrove::Games {

// The merge rule of game unlocks: per game, the longest unlock (the most minutes and the most tries, which
// may come from different rewards).
class GameExtensions {
public:
    // One unlock of the single game the entries name. An absent source is an argument error naming
    // "source", one without entries the argument error "Empty source", entries of several games the argument
    // error "Failed to merge rewards with different game ids: " with the ids joined by ",".
    static GameUnlockReward Merge(const std::vector<GameUnlockReward>* source);
    static GameUnlockReward Merge(std::span<const GameUnlockReward> source);

    // One unlock per game, in the order in which each game first occurs. An absent source is an argument
    // error naming "source".
    static std::vector<GameUnlockReward> MergeDistinct(const std::vector<GameUnlockReward>* source);
    static std::vector<GameUnlockReward> MergeDistinct(std::span<const GameUnlockReward> source);
};

} // namespace Quillmoor::Fablegrove::Games
