#pragma once

namespace Quillmoor::Fablegrove::Builder {

// The screen anchors the builder registers.
struct ScreenLocations {
    // The buy button of the block the player clicked last: where the star flies from.
    static constexpr const char* Block = "Block";
};

} // namespace Quillmoor::Fablegrove::Builder
