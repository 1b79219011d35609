#pragma once

#include "framework/common/extensions/IWeighted.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Merge {

// One weighted number of items dropped per charge.
class IItemDropCount : public Common::IWeighted {
public:
    virtual std::int32_t Count() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
