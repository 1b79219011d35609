/*
 * Scrolls a scroll view to one of its children by moving the content's local position. The content
 * is first placed by the child's position alone, then measured against the viewport, then shifted
 * on each axis where one of its edges falls inside the view.
 */
#include "framework/common/extensions/ScrollRectExtensions.h"

#include "framework/common/extensions/TransformExtensions.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Engine::Vector3;

void ScrollRectExtensions::BringChildIntoView(Platform::Ui::ScrollRect* instance,
                                              Platform::Engine::RectTransform* child) {
    if (!instance || !child) {
        return;
    }
    auto* content = instance->Content();
    auto* viewport = instance->Viewport();
    if (!content || !viewport) {
        return;
    }
    // Canvas layout is all the layout there is: bring the rectangles up to date before measuring.
    Platform::Engine::Canvas::ForceUpdateCanvases();

    const Vector3 viewportPosition = viewport->LocalPosition();
    const Vector3 viewportScale = viewport->LocalScale();
    const Vector3 childPosition = child->LocalPosition();
    const Vector3 contentScale = content->LocalScale();
    // A child at x 300 with a content scale of 1 and the viewport at 0 puts the content at x -300.
    Vector3 position{-(viewportPosition.x * viewportScale.x + childPosition.x * contentScale.x),
                     -(viewportPosition.y * viewportScale.y + childPosition.y * contentScale.y), 0.f};
    // Must be set before the measurement below, which reads the content's rectangle where it now
    // stands.
    content->SetLocalPosition(position);

    const auto contentRect = TransformExtensions::TransformRectFromTo(*content, *viewport);
    const auto viewRect = viewport->GetRect();
    // Both corrections of an axis start from this copy, so the later one replaces the earlier
    // instead of adding to it.
    const Vector3 placed = position;
    // Each axis: the far-edge test is made on the same measurement and wins when both apply.
    if (contentRect.XMin() > viewRect.XMin()) {
        // With the content's edge at -100 and the view's at -200, the content moves 100 to the
        // left.
        position.x = placed.x - (contentRect.XMin() - viewRect.XMin());
    }
    if (contentRect.XMax() < viewRect.XMax()) {
        position.x = placed.x + (viewRect.XMax() - contentRect.XMax());
    }
    if (contentRect.YMin() > viewRect.YMin()) {
        position.y = placed.y - (contentRect.YMin() - viewRect.YMin());
    }
    if (contentRect.YMax() < viewRect.YMax()) {
        position.y = placed.y + (viewRect.YMax() - contentRect.YMax());
    }
    position.z = 0.f;
    content->SetLocalPosition(position);
    Platform::Engine::Canvas::ForceUpdateCanvases();
}

} // namespace Quillmoor::Fablegrove::Common
