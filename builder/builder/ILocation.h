#pragma once

#include "builder/builder/IMilestone.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

class ILocation : public IEntity {
public:
    // Address of the location's template; empty when it has none.
    virtual const std::string& Asset() const = 0;
    // A new list on every call, in building order.
    virtual std::vector<std::shared_ptr<const IMilestone>> Milestones() const = 0;
    // The first milestone not completed, else the last one; null without milestones. The screens show
    // only this one and the block requests name it.
    virtual std::shared_ptr<const IMilestone> CurrentMilestone() const = 0;
    virtual bool IsRewardCollected() const = 0;
    virtual int TotalBlocks() const = 0;
    virtual int CompletedBlocks() const = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
