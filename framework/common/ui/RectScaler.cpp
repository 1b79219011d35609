/*
 * Sizes a rectangle from the screen in Awake alone, so a later change of resolution does not
 * resize it.
 */
#include "framework/common/ui/RectScaler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"

namespace Quillmoor::Fablegrove::Common {

void RectScaler::Awake() {
    auto* rect = GetGameObject().GetRectTransform();
    if (!rect) {
        return;
    }
    auto size = rect->SizeDelta();
    // A height of 90 on a 1920 × 1080 screen gives 160.
    size.x = size.y * static_cast<float>(Platform::Engine::Screen::Width()) /
             static_cast<float>(Platform::Engine::Screen::Height());
    rect->SetSizeDelta(size);
}

} // namespace Quillmoor::Fablegrove::Common
