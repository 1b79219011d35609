#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Builder {

// What the builder screen is doing.
enum class BuilderMode : std::int32_t {
    // The home view with the HUD and the play button.
    Default = 0,
    // The player picks blocks to buy.
    Reveal = 1,
    // A block's completion is being shown.
    Build = 2,
};

} // namespace Quillmoor::Fablegrove::Builder
