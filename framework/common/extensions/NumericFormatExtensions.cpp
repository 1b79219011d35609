#include "framework/common/extensions/NumericFormatExtensions.h"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace Quillmoor::Fablegrove::Common {

std::string NumericFormatExtensions::InGameCurrencyFormat(std::int64_t amount) {
    // Negated as unsigned so that the most negative amount has a magnitude too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(amount);
    if (amount < 0) {
        magnitude = ~magnitude + 1;
    }
    const std::string digits = std::to_string(magnitude);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ',';
        }
        text += digits[i];
    }
    return text;
}

std::string NumericFormatExtensions::RealMoneyFormat(double amount) {
    // Appending (rather than "$" + text) also keeps g++ 12's false -Wrestrict report out of release builds.
    std::string text = "$";
    text += ToFixed(amount, 2);
    return text;
}

std::string NumericFormatExtensions::GetOrdinalSuffix(std::int64_t number) {
    if (number < 0 || number / 10 % 10 == 1) {
        return "th";
    }
    switch (number % 10) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

std::string NumericFormatExtensions::Ordinal(std::int64_t number) {
    return std::to_string(number) + GetOrdinalSuffix(number);
}

std::string NumericFormatExtensions::ToFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (decimals < 0) {
        decimals = 0;
    }

    // 15 significant digits as "d.dddddddddddddde[+-]x": the precision the custom number formats work with.
    const std::string scientific = fmt::format("{:.14e}", std::fabs(value));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i) {
        if (scientific[i] != '.') {
            digits += scientific[i];
        }
    }
    const int exponent = std::atoi(scientific.c_str() + e + 1);

    // digits[k] has the place value 10^(exponent - k); keep the places down to 10^-decimals.
    const int kept = exponent + 1 + decimals;
    std::string integral;   // digits before the point
    std::string fractional; // exactly `decimals` digits
    if (kept < 0) {
        // Every digit lies below the last kept place, and none of them is half of it.
        integral = "0";
        fractional.assign(static_cast<std::size_t>(decimals), '0');
    } else {
        std::string rounded = digits.substr(0, std::min<std::size_t>(digits.size(), static_cast<std::size_t>(kept)));
        rounded.resize(static_cast<std::size_t>(kept), '0');
        const bool roundUp =
            static_cast<std::size_t>(kept) < digits.size() && digits[static_cast<std::size_t>(kept)] >= '5';
        int firstPlace = exponent; // place value of rounded[0]
        if (roundUp) {
            int i = kept - 1;
            while (i >= 0 && rounded[static_cast<std::size_t>(i)] == '9') {
                rounded[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++rounded[static_cast<std::size_t>(i)];
            } else {
                rounded.insert(rounded.begin(), '1');
                ++firstPlace;
            }
        }
        // Leading zeros for values below one, so that the text can be cut at the point.
        if (firstPlace < 0) {
            rounded.insert(0, static_cast<std::size_t>(-firstPlace), '0');
            firstPlace = 0;
        }
        const auto integralCount = static_cast<std::size_t>(firstPlace + 1);
        integral = rounded.substr(0, integralCount);
        fractional = rounded.substr(integralCount);
        fractional.resize(static_cast<std::size_t>(decimals), '0');
        const std::size_t nonZero = integral.find_first_not_of('0');
        integral = nonZero == std::string::npos ? "0" : integral.substr(nonZero);
    }

    const bool isZero = integral == "0" && fractional.find_first_not_of('0') == std::string::npos;
    std::string text = value < 0 && !isZero ? "-" : "";
    text += integral;
    if (decimals > 0) {
        text += '.';
        text += fractional;
    }
    return text;
}

} // namespace Quillmoor::Fablegrove::Common
