#pragma once

#include "economy/reward/IRewardData.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Builder {

// A location, a milestone or a block, as the screens and the service read it.
class IEntity {
public:
    virtual ~IEntity() = default;

    // Unique within its own list.
    virtual const std::string& Id() const = 0;
    // Null when it gives nothing.
    virtual std::shared_ptr<const Fablegrove::Reward::IRewardData> Reward() const = 0;
    virtual bool IsCompleted() const = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
