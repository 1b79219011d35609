#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace Quillmoor::Fablegrove::Common {

// Turning computed floating-point values into counts and milliseconds. A plain cast of a value outside
// the integer's range is undefined, so every such conversion in the game goes through here.
class NumericConversions {
public:
    // `value` as a T with the fraction cut off: NaN gives 0, and values beyond T's range stop at its ends.
    template <std::integral T>
    static T ClampToInteger(double value) noexcept {
        if (std::isnan(value)) {
            return 0;
        }
        // Compared in double: the largest 64-bit values are not exact there, so the bounds are checked
        // with >= on the first value past the range.
        constexpr double below = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double past = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (value <= below) {
            return std::numeric_limits<T>::min();
        }
        if (value >= past) {
            return std::numeric_limits<T>::max();
        }
        return static_cast<T>(value);
    }
};

} // namespace Quillmoor::Fablegrove::Common
