#pragma once

#include "framework/balance/CurrencyValue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Text.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery {

// The price on a booster button: the currency's icon and the amount in the game's number format.
class BoosterPriceView final : public Platform::Engine::ComponentT<BoosterPriceView> {
public:
    Platform::Engine::Ref<Platform::Render::Image> Icon;
    Platform::Engine::Ref<Platform::Render::Text> Amount;
    // The icon of each currency, by the currency type's number; a type without one shows no icon.
    std::vector<std::shared_ptr<const Platform::Render::Sprite>> CurrencyIcons;

    void SetCurrencyValue(const Balance::CurrencyValue& price);
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
