#pragma once

#include "platform/core/DateTime.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Merge {

// An item's charges as read at one moment: how many are left (-1: not set) and where the next one counts
// from (the default date-time while none is counting).
struct ChargeState {
    std::int32_t ChargesLeft = -1;
    Platform::Core::DateTime LastChargeTime;

    friend bool operator==(const ChargeState&, const ChargeState&) = default;
};

} // namespace Quillmoor::Fablegrove::Merge
