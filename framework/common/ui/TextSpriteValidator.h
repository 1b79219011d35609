#pragma once

#include <memory>
#include <set>
#include <string>

namespace Quillmoor::Fablegrove::Common {

// The pictographs a text's sprite set can draw, by code point.
struct TextSpriteSet {
    std::set<char32_t> CodePoints;

    bool HasSprite(char32_t codePoint) const { return CodePoints.contains(codePoint); }
};

// Admits a typed pictograph (a UTF-16 surrogate pair) only when the sprite set can draw it; other
// characters pass unchanged. The field sends the two halves one at a time: the high half is held back
// until its low half shows whether the pair is kept.
class TextSpriteValidator {
public:
    std::shared_ptr<const TextSpriteSet> SpriteAsset;

    // The character to insert at `pos`, or 0 for none. A kept pair inserts its high half itself.
    char16_t Validate(std::u16string& text, int& pos, char16_t ch);

private:
    static void Insert(std::u16string& text, int& pos, char16_t ch);

    char16_t _highSurrogate = 0;
};

} // namespace Quillmoor::Fablegrove::Common
