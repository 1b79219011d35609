#pragma once

#include "board/scenario/IMergeRandom.h"
#include "platform/core/Exceptions.h"
#include "platform/di/Types.h"
#include "platform/engine/Random.h"

#include <string>

namespace Quillmoor::Fablegrove::Scenario {

// The board's random source without a server to replay it: the engine's unseeded random, with the seeded
// source's checks of the range.
class MockMergeRandom final : public IMergeRandom {
public:
    using Interfaces = Platform::Di::Types<IMergeRandom>;

    std::int32_t GetRandomRange(std::int32_t min, std::int32_t max) override {
        if (min < 0 || min >= max) {
            std::string message = "No draw from the range [";
            message += std::to_string(min);
            message += ", ";
            message += std::to_string(max);
            message += ").";
            throw Platform::Core::ArgumentOutOfRangeException(min < 0 ? "min" : "max", message);
        }
        return Platform::Engine::Random::Range(min, max);
    }
};

} // namespace Quillmoor::Fablegrove::Scenario
