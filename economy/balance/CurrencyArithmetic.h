#pragma once

#include <cstdint>
#include <limits>

namespace Quillmoor::Fablegrove::Balance {

// Amounts come from the server, from grants and from the debug panel. A sum beyond the 64-bit range stops
// at its end instead of wrapping round to the other sign, so a huge grant can never read as a debt.
class CurrencyArithmetic {
public:
    static std::int64_t Add(std::int64_t a, std::int64_t b) noexcept {
        std::int64_t sum = 0;
        if (__builtin_add_overflow(a, b, &sum)) {
            return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        }
        return sum;
    }

    static std::int64_t Negate(std::int64_t value) noexcept {
        return value == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -value;
    }
};

} // namespace Quillmoor::Fablegrove::Balance
