#pragma once

#include <cstdint>

namespace Quillmoor::Fablegrove::Balance {

// How one currency refills over time.
class ICurrencyConfig {
public:
    virtual ~ICurrencyConfig() = default;

    // Milliseconds per unit; 0 or less: the currency does not refill.
    virtual std::int64_t ChargeTime() const = 0;
    // Refilling stops here; negative: no cap.
    virtual std::int64_t MaxChargeCap() const = 0;
    // True: a value granted above the cap is kept; false: it is cut to the cap when read.
    virtual bool MaxCapOverflow() const = 0;
};

} // namespace Quillmoor::Fablegrove::Balance
