/*
 * Writes a currency's icon and formatted amount into the template's parts on request; it follows
 * no model events, so a shown amount stays until the next call.
 */
#include "economy/hud/CurrencyValueView.h"

#include "framework/common/extensions/ImageExtensions.h"
#include "framework/common/extensions/NumericFormatExtensions.h"
#include "framework/common/extensions/SpriteRendererExtensions.h"
#include "framework/common/extensions/TextExtensions.h"

namespace Quillmoor::Fablegrove::Hud {

void CurrencyValueView::SetCurrencyValue(const Balance::ICurrencyValue& currencyValue) {
    SetCurrencyValue(currencyValue.Type(), currencyValue.Value());
}

void CurrencyValueView::SetCurrencyValue(Balance::CurrencyType type, std::int64_t value) {
    // Without a model the icon is null, but the amount is still written. Both icon targets get the
    // same sprite.
    const auto icon = _hudModel ? _hudModel->GetCurrencyIcon(type) : nullptr;
    Common::ImageExtensions::SetSpriteSafe(Icon.Get(), icon, false);
    Common::SpriteRendererExtensions::SetSpriteSafe(IconSpriteRenderer.Get(), icon);
    Common::TextExtensions::SetTextSafe(ValueText.Get(), Common::NumericFormatExtensions::InGameCurrencyFormat(value));
}

} // namespace Quillmoor::Fablegrove::Hud
