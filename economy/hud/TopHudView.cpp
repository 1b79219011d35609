/*
 * Switches its own game object with the HUD's visibility.
 */
#include "economy/hud/TopHudView.h"

#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Hud {

void TopHudView::Start() {
    AHudView::Start();
    // Held until destruction, not until disabling, so a hidden view still hears the change that
    // shows it again.
    if (HudService()) {
        _visibleChanged = HudService()->VisibleChanged.Subscribe([this](bool visible) { UpdateVisible(visible); });
    }
}

void TopHudView::OnDestroy() {
    AHudView::OnDestroy();
    _visibleChanged.Dispose();
}

void TopHudView::UpdateVisible(bool visible) {
    GetGameObject().SetActive(visible);
}

} // namespace Quillmoor::Fablegrove::Hud
