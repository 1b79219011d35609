#pragma once

#include "economy/balance/ICurrencyConfig.h"
#include "platform/core/DateTime.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Balance {

// The live state of one currency as views and other services read it.
class ICurrencyState {
public:
    virtual ~ICurrencyState() = default;

    virtual std::int64_t Value() const = 0;
    // Where the next unit is counted from; the default date-time while no charge runs.
    virtual Platform::Core::DateTime LastChargeTime() const = 0;
    // Null until the balance attaches one.
    virtual const ICurrencyConfig* GetConfig() const = 0;
    // Dust only: how much dust makes one star (0 or less: none).
    virtual std::int64_t Rate() const = 0;
};

} // namespace Quillmoor::Fablegrove::Balance
