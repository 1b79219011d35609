#pragma once

#include "economy/quest/IGoal.h"
#include "economy/reward/IRewardData.h"
#include "platform/core/ReadOnlyList.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Quest {

// A quest as the features around the quests read it (analytics among them); the quests implement it.
class IQuest {
public:
    virtual ~IQuest() = default;

    virtual std::int32_t Id() const = 0;
    // The goals in their order.
    virtual Platform::Core::ReadOnlyList<const IGoal> Goals() const = 0;
    // What completing the quest pays; null for none.
    virtual const Reward::IRewardData* Reward() const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
