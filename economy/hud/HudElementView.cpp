/*
 * Shows or hides its own object by the model's mode, at start and on each mode change. It stays
 * subscribed until destroyed, so a hidden part can come back.
 */
#include "economy/hud/HudElementView.h"

#include "platform/engine/GameObject.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Hud {

void HudElementView::Start() {
    if (HudModel()) {
        _modeChanged = HudModel()->HudModeChanged.Subscribe([this] { UpdateState(); });
    }
    UpdateState();
}

void HudElementView::OnDestroy() {
    _modeChanged.Dispose();
}

bool HudElementView::IsValidState() const {
    // With no model or an empty States list the part is hidden.
    return HudModel() && std::find(States.begin(), States.end(), HudModel()->GetHudMode()) != States.end();
}

void HudElementView::UpdateState() {
    GetGameObject().SetActive(IsValidState());
}

} // namespace Quillmoor::Fablegrove::Hud
