/*
 * Keeps two colour texts and parses them lazily: a setter only marks the parsed pair as stale, and
 * the next colour read parses both.
 */
#include "games/potions/Potion.h"

#include "platform/engine/HtmlColor.h"

namespace Quillmoor::Fablegrove::Games::Potions {

void Potion::SetPrimaryColorText(std::string text) {
    _primaryColor = std::move(text);
    _isParsed = false;
}

void Potion::SetSecondaryColorText(std::string text) {
    _secondaryColor = std::move(text);
    _isParsed = false;
}

Platform::Engine::Color Potion::PrimaryColor() const {
    ParseColors();
    return _parsedPrimaryColor;
}

Platform::Engine::Color Potion::SecondaryColor() const {
    ParseColors();
    return _parsedSecondaryColor;
}

void Potion::ParseColors() const {
    if (_isParsed) {
        return;
    }
    // Set whether or not the texts parse, so a bad text stays white without being parsed again on
    // every read.
    _isParsed = true;
    _parsedPrimaryColor = Platform::Engine::ParseHtmlColor(_primaryColor).value_or(Platform::Engine::Color::White());
    _parsedSecondaryColor =
        Platform::Engine::ParseHtmlColor(_secondaryColor).value_or(Platform::Engine::Color::White());
}

} // namespace Quillmoor::Fablegrove::Games::Potions
