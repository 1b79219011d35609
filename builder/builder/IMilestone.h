#pragma once

#include "builder/builder/IBlock.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

class IMilestone : public IEntity {
public:
    // A new list on every call, in building order.
    virtual std::vector<std::shared_ptr<const IBlock>> Blocks() const = 0;
    // False after logging the miss, with `block` null.
    virtual bool TryGetBlock(const std::string& id, std::shared_ptr<const IBlock>& block) const = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
