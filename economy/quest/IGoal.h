#pragma once

#include "board/merge/IItemValue.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Quest {

// One goal of a quest: the wanted item id, how many (Count) and how many were delivered.
class IGoal : public Merge::IItemValue {
public:
    virtual std::int32_t Progress() const = 0;
    // Progress has reached Count; a goal of count 0 is met from the start.
    virtual bool IsCompleted() const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
