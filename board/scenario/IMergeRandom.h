#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Scenario {

// The board's one source of random numbers that the server replays: every board action and the drop
// machine draw from it, and every recorded operation reseeds it with the next operation's own seed.
class IMergeRandom {
public:
    virtual ~IMergeRandom() = default;

    // An integer in [min, max). A min below 0, or a max not above min, is an argument-out-of-range error
    // that draws nothing.
    virtual std::int32_t GetRandomRange(std::int32_t min, std::int32_t max) = 0;
};

} // namespace Quillmoor::Fablegrove::Scenario
