#pragma once

#include "economy/quest/IGoal.h"
#include "economy/reward/RewardData.h"
#include "platform/core/ReadOnlyList.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Quest {

// A quest as views, hints, tutorials and analytics read it.
class IQuest {
public:
    virtual ~IQuest() = default;

    virtual std::int32_t Id() const = 0;
    // What the quest's book gains when it is completed; only a value above 0 counts.
    virtual std::int32_t ParentProgress() const = 0;
    virtual Platform::Core::ReadOnlyList<const IGoal> Goals() const = 0;
    // None for a quest that pays nothing.
    virtual std::shared_ptr<const Fablegrove::Reward::RewardData> Reward() const = 0;
    // Every goal is met; a quest without goals is completed.
    virtual bool IsCompleted() const = 0;
    // Some goal wants this item and is not met yet.
    virtual bool IsCandidate(const std::string& itemId) const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
