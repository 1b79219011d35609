#pragma once

#include "games/potions/IPotion.h"
#include "platform/engine/Math.h"
#include "platform/json/Json.h"

#include <string>

namespace Quillmoor::Fablegrove::Games::Potions {

// A potion as the rules write it: its two colours as HTML colour texts ("#RRGGBB", a colour name, ...),
// parsed on the first read after a change. A text that does not parse shows white.
class Potion final : public IPotion {
public:
    Potion() = default;
    Potion(std::string primaryColor, std::string secondaryColor)
        : _primaryColor(std::move(primaryColor)), _secondaryColor(std::move(secondaryColor)) {}

    const std::string& PrimaryColorText() const { return _primaryColor; }
    void SetPrimaryColorText(std::string text);
    const std::string& SecondaryColorText() const { return _secondaryColor; }
    void SetSecondaryColorText(std::string text);

    Platform::Engine::Color PrimaryColor() const override;
    Platform::Engine::Color SecondaryColor() const override;

private:
    void ParseColors() const;
    void OnJsonRead() { _isParsed = false; }

    std::string _primaryColor;
    std::string _secondaryColor;
    mutable bool _isParsed = false;
    mutable Platform::Engine::Color _parsedPrimaryColor = Platform::Engine::Color::White();
    mutable Platform::Engine::Color _parsedSecondaryColor = Platform::Engine::Color::White();

    FG_JSON_FIELDS(Potion, FG_FIELD_NAMED(_primaryColor, "primaryColor"),
                   FG_FIELD_NAMED(_secondaryColor, "secondaryColor"))
};

} // namespace Quillmoor::Fablegrove::Games::Potions
