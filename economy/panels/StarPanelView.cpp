/*
 * Shows the star count held by the HUD model and turns a tap on the star button into a visit to
 * the builder. The model has to be injected before Start, which subscribes to its updates and then
 * draws the first count. Later changes arrive through the virtual OnCurrencyStateUpdated, so a
 * derived panel can decide when a new count is shown. Both subscriptions sit in the per-instance
 * runtime and end in OnDestroy.
 */
#include "economy/panels/StarPanelView.h"

#include "framework/common/extensions/TextExtensions.h"
#include "platform/engine/GameObject.h"

#include <string>

namespace Quillmoor::Fablegrove::Panels {

using Balance::CurrencyType;

void StarPanelView::Init(Platform::Di::Optional<Builder::IBuilderService> builderService,
                         std::shared_ptr<Hud::IHudModel> hudModel,
                         std::shared_ptr<Orchestration::IOrchestrationModel> orchestrationModel,
                         std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService) {
    _builderService = builderService.value;
    _hudModel = std::move(hudModel);
    _orchestrationModel = std::move(orchestrationModel);
    _orchestrationService = std::move(orchestrationService);
}

void StarPanelView::Awake() {
    if (auto* button = ButtonStar.Get()) {
        _runtime.buttonClicked = button->OnClick.Subscribe([this] { OnButtonStarClick(); });
    }
}

void StarPanelView::Start() {
    AView::Start();
    _runtime.stateUpdated = _hudModel->CurrencyStateUpdated.Subscribe(
        [this](CurrencyType type, bool animated) { OnCurrencyStateUpdated(type, animated); });
    // Draws the count once without waiting for an update event.
    ShowStarCount();
}

void StarPanelView::OnDestroy() {
    AView::OnDestroy();
    // Both handlers capture this, so they must not outlive the panel.
    _runtime.stateUpdated.Dispose();
    _runtime.buttonClicked.Dispose();
}

std::shared_ptr<const Balance::ICurrencyState> StarPanelView::State(CurrencyType type) const {
    return _hudModel ? _hudModel->GetCurrencyState(type) : nullptr;
}

std::int64_t StarPanelView::Value(CurrencyType type) const {
    const auto state = State(type);
    return state ? state->Value() : 0;
}

void StarPanelView::ShowStarCount() {
    const auto state = State(CurrencyType::Star);
    _runtime.starValue = state ? state->Value() : 0;
    // Nothing to show before the balance brought the stars.
    Common::TextExtensions::SetTextSafe(TextStar.Get(), state ? std::to_string(_runtime.starValue) : std::string());
}

void StarPanelView::OnCurrencyStateUpdated(CurrencyType currencyType, bool) {
    if (currencyType == CurrencyType::Star) {
        ShowStarCount();
    }
}

void StarPanelView::OnButtonStarClick() {
    // Asks the HUD for its current value rather than the count last shown, which a derived panel
    // may still be holding back. A missing state reads as 0 and stops here too.
    if (Value(CurrencyType::Star) <= 0) {
        return;
    }
    // With the builder already active only the mode changes.
    if (_orchestrationModel->ActiveState() != Orchestration::State::Builder) {
        _orchestrationService->PlayBuilder();
    }
    if (_builderService) {
        _builderService->SetMode(Builder::BuilderMode::Reveal);
    }
}

} // namespace Quillmoor::Fablegrove::Panels
