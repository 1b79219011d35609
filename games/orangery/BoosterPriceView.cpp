/*
 * Shows a price on a booster button, skipping whichever of the icon or the amount is not set.
 */
#include "games/orangery/BoosterPriceView.h"

#include "framework/common/extensions/NumericFormatExtensions.h"

#include <cstddef>

namespace Quillmoor::Fablegrove::Games::Orangery {

void BoosterPriceView::SetCurrencyValue(const Balance::CurrencyValue& price) {
    if (Icon) {
        const auto type = static_cast<std::size_t>(price.Type());
        // With 3 icons, type 3 clears the sprite, so no icon from an earlier price remains.
        Icon->Sprite = type < CurrencyIcons.size() ? CurrencyIcons[type] : nullptr;
    }
    if (Amount) {
        Amount->Value = Fablegrove::Common::NumericFormatExtensions::InGameCurrencyFormat(price.Value());
    }
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
