#pragma once

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Common {

// Amount and price texts the player sees and analytics receives. Invariant rules throughout: the texts
// must not change with the device's locale.
class NumericFormatExtensions {
public:
    // Digits grouped by three with commas and no sign: 1234567 -> "1,234,567", -1500 -> "1,500", 0 -> "0".
    static std::string InGameCurrencyFormat(std::int64_t amount);

    // "$" and the amount with two decimals: 4.99 -> "$4.99".
    static std::string RealMoneyFormat(double amount);

    // "st", "nd", "rd" or "th"; the teens and every negative number take "th".
    static std::string GetOrdinalSuffix(std::int64_t number);

    // The number followed by its suffix: 1st, 12th, 22nd, 113th.
    static std::string Ordinal(std::int64_t number);
    static std::string Ordinal(std::int32_t number) { return Ordinal(static_cast<std::int64_t>(number)); }

    // A "0.000"-style custom format with `decimals` places: the value is first taken to 15 significant
    // digits and then rounded half away from zero, so 2.0005 gives "2.001" rather than the binary
    // expansion's "2.000". A value that rounds to zero carries no sign; NaN and infinities are spelled out.
    static std::string ToFixed(double value, int decimals);
};

} // namespace Quillmoor::Fablegrove::Common
