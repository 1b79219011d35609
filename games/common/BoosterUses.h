#pragma once

#include <algorithm>
#include <cstdint>

namespace Quillmoor::Fablegrove::Games::Common {

// A game counts its booster uses per run: the free uses left are the rules' free uses minus the uses so
// far, never below 0.
constexpr std::int32_t FreeUsesLeft(std::int32_t freeUsesPerSession, std::int32_t used) {
    return std::max<std::int32_t>(0, freeUsesPerSession - used);
}

} // namespace Quillmoor::Fablegrove::Games::Common
