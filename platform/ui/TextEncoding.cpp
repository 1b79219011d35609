/*
 * Converts between UTF-8 bytes and code points, putting U+FFFD in place of whatever cannot be
 * represented. Both directions refuse surrogates and values above U+10FFFF, so neither function's
 * output contains them.
 */
#include "platform/ui/TextEncoding.h"

namespace Platform::Ui {

namespace {
constexpr char32_t Replacement = 0xFFFD;

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}
} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    // An upper bound, since each code point written consumes at least one byte.
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        // The high bits of the lead byte give the sequence length, and its remaining bits start
        // the value. E2 82 AC starts as 2, then grows to 0x82 and 0x20AC.
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else {
            result.push_back(Replacement);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text yields one replacement for the whole rest, and
        // decoding stops.
        if (i + static_cast<std::size_t>(length) > text.size()) {
            result.push_back(Replacement);
            break;
        }
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are refused.
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length and holds the smallest value that needs that many bytes.
        // Only one byte is skipped after a refusal, so C0 80 gives two replacements: the overlong
        // pair fails, then 80 fails as a lead byte.
        if (!valid || c < minimum[length] || c > 0x10FFFF || IsSurrogate(c)) {
            result.push_back(Replacement);
            ++i;
            continue;
        }
        result.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return result;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string result;
    // Only a starting size; non-ASCII characters take two to four bytes and may make the string
    // grow.
    result.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || IsSurrogate(c)) {
            // Substituted before the length is chosen, so it is written by the three-byte branch
            // as EF BF BD.
            c = Replacement;
        }
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

} // namespace Platform::Ui
