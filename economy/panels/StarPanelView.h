#pragma once

#include "economy/balance/ICurrencyState.h"
#include "economy/builder/IBuilderService.h"
#include "economy/hud/IHudModel.h"
#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/balance/CurrencyType.h"
#include "framework/common/bases/AView.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Panels {

namespace Detail {
// What the star panel learns while it runs; a copy starts without it.
struct StarPanelRuntime {
    std::int64_t starValue = 0;
    Platform::Core::Subscription stateUpdated;
    Platform::Core::Subscription buttonClicked;
};
} // namespace Detail

// The player's stars as the HUD shows them (its copy of the balance, never the balance itself). A tap
// with stars in hand takes the player to the builder and has it reveal the blocks to buy.
class StarPanelView : public Platform::Engine::ComponentT<StarPanelView, Common::AView> {
public:
    // The builder is bound in production contexts only; without one a tap still goes to the builder.
    void Init(Platform::Di::Optional<Builder::IBuilderService> builderService, std::shared_ptr<Hud::IHudModel> hudModel,
              std::shared_ptr<Orchestration::IOrchestrationModel> orchestrationModel,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &StarPanelView::Init>;

    // Set by whoever builds the panel (app/PanelSetup.cpp for the game).
    Platform::Engine::Ref<Platform::Render::Text> TextStar;
    Platform::Engine::Ref<Platform::Ui::Button> ButtonStar;

    void OnButtonStarClick();

    // The star count last shown.
    std::int64_t StarValue() const noexcept { return _runtime.starValue; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void OnCurrencyStateUpdated(Balance::CurrencyType currencyType, bool animated);
    void ShowStarCount();
    // The HUD's state of the currency, or none before the balance brought one.
    std::shared_ptr<const Balance::ICurrencyState> State(Balance::CurrencyType type) const;
    // The HUD's value of the currency, 0 while it holds no state of it.
    std::int64_t Value(Balance::CurrencyType type) const;

    const std::shared_ptr<Hud::IHudModel>& HudModel() const noexcept { return _hudModel; }
    const std::shared_ptr<Orchestration::IOrchestrationModel>& OrchestrationModel() const noexcept {
        return _orchestrationModel;
    }

private:
    std::shared_ptr<Builder::IBuilderService> _builderService;
    std::shared_ptr<Hud::IHudModel> _hudModel;
    std::shared_ptr<Orchestration::IOrchestrationModel> _orchestrationModel;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    Platform::Engine::PerInstance<Detail::StarPanelRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Panels
