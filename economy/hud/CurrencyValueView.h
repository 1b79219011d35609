#pragma once

#include "framework/balance/CurrencyType.h"
#include "framework/balance/ICurrencyValue.h"
#include "economy/hud/IHudModel.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Hud {

// A currency icon with a formatted amount: prices and amounts throughout the game.
class CurrencyValueView final : public Platform::Engine::ComponentT<CurrencyValueView> {
public:
    void Init(std::shared_ptr<IHudModel> hudModel) { _hudModel = std::move(hudModel); }
    using InjectMethods = Platform::Di::Methods<&CurrencyValueView::Init>;

    // Set by whoever builds the template; the icon shows on whichever is there.
    Platform::Engine::Ref<Platform::Render::Image> Icon;
    Platform::Engine::Ref<Platform::Render::SpriteRenderer> IconSpriteRenderer;
    Platform::Engine::Ref<Platform::Render::Text> ValueText;

    void SetCurrencyValue(const Balance::ICurrencyValue& currencyValue);
    void SetCurrencyValue(Balance::CurrencyType type, std::int64_t value);

private:
    std::shared_ptr<IHudModel> _hudModel;
};

} // namespace Quillmoor::Fablegrove::Hud
