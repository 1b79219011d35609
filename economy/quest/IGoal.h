#pragma once

#include "board/merge/IItemValue.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Quest {

// A goal of a quest: `Count` of the item `Id` to deliver, `Progress` of them delivered so far.
class IGoal : public Merge::IItemValue {
public:
    virtual std::int32_t Progress() const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
