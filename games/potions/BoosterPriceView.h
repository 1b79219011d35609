#pragma once

#include "framework/balance/CurrencyType.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"

#include <map>
#include <memory>

namespace Platform::Render {
class Image;
class Text;
} // namespace Platform::Render

namespace Quillmoor::Fablegrove::Games::Potions {

// The price of a paid booster use: the currency's icon and the amount in the game's currency format.
class BoosterPriceView final : public Platform::Engine::ComponentT<BoosterPriceView> {
public:
    Platform::Engine::Ref<Platform::Render::Image> Icon;
    Platform::Engine::Ref<Platform::Render::Text> Amount;
    // The icon of each currency.
    std::map<Balance::CurrencyType, std::shared_ptr<const Platform::Render::Sprite>> Icons;

    void SetCurrencyValue(const Balance::CurrencyValue& currencyValue);
};

} // namespace Quillmoor::Fablegrove::Games::Potions
