#pragma once

#include <string>

namespace Quillmoor::Fablegrove::Merge {

// The kinds of board items; the board adds its own kinds when it is built.
enum class ItemType {
    Default = 0,
    Booster,
};

// One entry of the board's item catalogue, as read by the features around the board.
class IItemConfig {
public:
    virtual ~IItemConfig() = default;

    virtual const std::string& Id() const = 0;
    virtual ItemType Type() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
