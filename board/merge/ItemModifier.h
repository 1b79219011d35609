#pragma once

namespace Quillmoor::Fablegrove::Merge {

// What sits on a board item besides its id.
enum class ItemModifier {
    None = 0, // a plain item
    Locked,
    Bubble,
    Blocker,
};

} // namespace Quillmoor::Fablegrove::Merge
