/*
 * Shows one price by setting a sprite and a text, each skipped when its reference is empty.
 */
#include "games/potions/BoosterPriceView.h"

#include "framework/common/extensions/NumericFormatExtensions.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace Quillmoor::Fablegrove::Games::Potions {

void BoosterPriceView::SetCurrencyValue(const Balance::CurrencyValue& currencyValue) {
    if (auto* icon = Icon.Get()) {
        const auto found = Icons.find(currencyValue.Type());
        // A currency without an entry clears the sprite, so the previous icon can't stay beside
        // the new amount.
        icon->Sprite = found == Icons.end() ? nullptr : found->second;
    }
    if (auto* amount = Amount.Get()) {
        amount->Value = Fablegrove::Common::NumericFormatExtensions::InGameCurrencyFormat(currencyValue.Value());
    }
}

} // namespace Quillmoor::Fablegrove::Games::Potions
