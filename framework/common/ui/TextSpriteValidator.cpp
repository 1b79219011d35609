#include "framework/common/ui/TextSpriteValidator.h"

#include <algorithm>
#include <utility>

namespace Quillmoor::Fablegrove::Common {

namespace {
bool IsHighSurrogate(char16_t ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}
bool IsLowSurrogate(char16_t ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}
} // namespace

char16_t TextSpriteValidator::Validate(std::u16string& text, int& pos, char16_t ch) {
    if (IsHighSurrogate(ch)) {
        _highSurrogate = ch;
        return 0;
    }
    if (!IsLowSurrogate(ch)) {
        return ch;
    }
    // Taking the pending half here means a low half without one is dropped, and a pair's high half is
    // never reused by a later low half.
    const char16_t high = std::exchange(_highSurrogate, char16_t{0});
    if (high == 0) {
        return 0;
    }
    const char32_t codePoint =
        0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(ch) - 0xDC00);
    if (!SpriteAsset || !SpriteAsset->HasSprite(codePoint)) {
        return 0;
    }
    Insert(text, pos, high);
    return ch;
}

void TextSpriteValidator::Insert(std::u16string& text, int& pos, char16_t ch) {
    if (ch == 0) {
        return;
    }
    const auto at = static_cast<std::size_t>(std::clamp(pos, 0, static_cast<int>(text.size())));
    text.insert(at, 1, ch);
    pos = static_cast<int>(at) + 1;
}

} // namespace Quillmoor::Fablegrove::Common
