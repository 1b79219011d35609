#pragma once

#include "economy/hud/CurrencyValueView.h"
#include "framework/common/bases/TemplateView.h"
#include "games/common/IGameBooster.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

#include <memory>

namespace Quillmoor::Fablegrove::Games {

namespace Detail {
struct GameBoosterViewRuntime {
    std::shared_ptr<Common::IGameBooster> booster;
    Platform::Core::Subscription clicked;
};
} // namespace Detail

// One booster button of the lost dialog: the booster's icon template, and either its free uses left or its
// price.
class GameBoosterView final : public Platform::Engine::ComponentT<GameBoosterView, Fablegrove::Common::TemplateView> {
public:
    static constexpr const char* FreeFormat = "\nfree";

    // Set by whoever builds the template. The free label's parent object frames it.
    Platform::Engine::Ref<Platform::Render::Text> TextFreeCount;
    Platform::Engine::Ref<Hud::CurrencyValueView> Price;
    Platform::Engine::Ref<Platform::Ui::Button> Button;

    Platform::Engine::PerInstance<Platform::Core::Event<std::shared_ptr<Common::IGameBooster>>> BoosterSelected;

    // No booster clears the icon and keeps the booster shown before.
    void SetData(std::shared_ptr<Common::IGameBooster> booster);
    void OnButtonClick();
    const std::shared_ptr<Common::IGameBooster>& Booster() const { return _runtime.booster; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::PerInstance<Detail::GameBoosterViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
