#pragma once

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

// An item id with a count, read-only.
class IItemValue {
public:
    virtual ~IItemValue() = default;

    virtual const std::string& Id() const = 0;
    virtual std::int32_t Count() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
