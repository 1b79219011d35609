#pragma once

namespace Platform::Engine {
class RectTransform;
}

namespace Platform::Ui {
class ScrollRect;
}

namespace Quillmoor::Fablegrove::Common {

class ScrollRectExtensions {
public:
    // Scrolls so that `child` (inside the content) sits at the viewport's origin, then pulls the content
    // back wherever that would leave empty space inside the viewport. Nothing without a scroll view with
    // content and viewport, or without a child.
    static void BringChildIntoView(Platform::Ui::ScrollRect* instance, Platform::Engine::RectTransform* child);
};

} // namespace Quillmoor::Fablegrove::Common
