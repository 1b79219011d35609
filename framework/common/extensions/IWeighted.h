#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Common {

// A record that takes part in a weighted pick; a weight of 0 or less is never picked.
class IWeighted {
public:
    virtual ~IWeighted() = default;
    virtual int32_t Weight() const = 0;
};

} // namespace Quillmoor::Fablegrove::Common
