/*
 * Shows one booster and reports clicks on it: SetData fills the icon, free count and price, and a
 * click raises BoosterSelected with the booster last stored. The label, price and button may each
 * be unset, and that part is then skipped.
 */
#include "games/hub/GameBoosterView.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <string>

namespace Quillmoor::Fablegrove::Games {

namespace {
// The object that frames a label: its parent's.
Platform::Engine::GameObject* FrameOf(Platform::Render::Text* label) {
    if (!label) {
        return nullptr;
    }
    auto* parent = label->GetTransform().Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}
} // namespace

void GameBoosterView::Start() {
    TemplateView::Start();
    if (auto* button = Button.Get()) {
        _runtime.clicked = button->OnClick.Subscribe([this] { OnButtonClick(); });
    }
}

void GameBoosterView::OnDestroy() {
    // The click handler captures this, so the subscription must end before the component does.
    _runtime.clicked.Dispose();
    TemplateView::OnDestroy();
}

void GameBoosterView::SetData(std::shared_ptr<Common::IGameBooster> booster) {
    if (!booster) {
        ClearTemplate();
        return;
    }
    TemplateView::SetData(booster->IconAsset());
    const auto freeCount = booster->FreeCount();
    if (auto* label = TextFreeCount.Get()) {
        std::string text = std::to_string(freeCount);
        text += FreeFormat;
        label->Value = text;
    }
    if (auto* frame = FrameOf(TextFreeCount.Get())) {
        // Free count and price take turns: 2 uses left show the frame and hide the price, 0 does
        // the reverse.
        frame->SetActive(freeCount > 0);
    }
    if (auto* price = Price.Get()) {
        const auto value = booster->Price();
        price->GetGameObject().SetActive(freeCount <= 0);
        if (value) {
            price->SetCurrencyValue(*value);
        }
    }
    // Moved last, since the lines above still read the booster.
    _runtime.booster = std::move(booster);
}

void GameBoosterView::OnButtonClick() {
    BoosterSelected.Raise(_runtime.booster);
}

} // namespace Quillmoor::Fablegrove::Games
