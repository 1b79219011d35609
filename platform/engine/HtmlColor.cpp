/*
 * Turns colour text into a Color. A leading '#' sends the rest to the hex parser and other text to
 * a name lookup. Both answer with an empty optional when the text does not fit, so callers must
 * test the result.
 */
#include "platform/engine/HtmlColor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Platform::Engine {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// "#RGB" and "#RGBA" stand for "#RRGGBB" and "#RRGGBBAA".
std::optional<Color> ParseHex(std::string_view digits) {
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    if (!shortForm && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    // Digits read per channel. Each channel takes two passes below; in the short form both read
    // the same digit, so "f80" gives 255, 136 (8 * 16 + 8) and 0.
    const std::size_t width = shortForm ? 1 : 2;
    // Alpha starts at 255 and is overwritten only when a fourth channel is given.
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (std::size_t channel = 0; channel * width < digits.size(); ++channel) {
        int value = 0;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto digit = HexDigit(digits[channel * width + (shortForm ? 0 : i)]);
            if (!digit) {
                return std::nullopt;
            }
            value = value * 16 + *digit;
        }
        bytes[channel] = value;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> ParseName(std::string_view text) {
    // Yellow and green are spelled out because Color::Yellow() is (1, 0.92, 0.016) and
    // Color::Green() is full green, which is lime here. Keep the count equal to the list: a larger
    // one would add entries with an empty name, which empty text would match.
    static const std::array<std::pair<std::string_view, Color>, 23> names{{
        {"red", Color::Red()},
        {"cyan", Color(0.f, 1.f, 1.f)},
        {"blue", Color::Blue()},
        {"darkblue", Color::FromBytes(0, 0, 160)},
        {"lightblue", Color::FromBytes(173, 216, 230)},
        {"purple", Color::FromBytes(128, 0, 128)},
        {"yellow", Color(1.f, 1.f, 0.f)},
        {"lime", Color(0.f, 1.f, 0.f)},
        {"fuchsia", Color(1.f, 0.f, 1.f)},
        {"white", Color::White()},
        {"silver", Color::FromBytes(192, 192, 192)},
        {"grey", Color::FromBytes(128, 128, 128)},
        {"gray", Color::FromBytes(128, 128, 128)},
        {"black", Color::Black()},
        {"orange", Color::FromBytes(255, 165, 0)},
        {"brown", Color::FromBytes(165, 42, 42)},
        {"maroon", Color::FromBytes(128, 0, 0)},
        {"green", Color::FromBytes(0, 128, 0)},
        {"olive", Color::FromBytes(128, 128, 0)},
        {"navy", Color::FromBytes(0, 0, 128)},
        {"teal", Color::FromBytes(0, 128, 128)},
        {"aqua", Color(0.f, 1.f, 1.f)},
        {"magenta", Color(1.f, 0.f, 1.f)},
    }};
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = std::find_if(names.begin(), names.end(), [&lower](const auto& entry) { return entry.first == lower; });
    return found == names.end() ? std::nullopt : std::optional<Color>(found->second);
}

} // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    // There is no trimming, so " red" is none.
    if (!text.empty() && text.front() == '#') {
        return ParseHex(text.substr(1));
    }
    return ParseName(text);
}

} // namespace Platform::Engine
