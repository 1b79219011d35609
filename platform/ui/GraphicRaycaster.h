#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/BaseRaycaster.h"

namespace Platform::Ui {

// Hits the graphics of the canvas on its object whose RaycastTarget is set. A graphic is hit when the
// screen point lies in its RectTransform, whose corners reach the screen as the canvas is drawn: as
// pixels on an overlay canvas, through the canvas's camera otherwise. Graphics under a CanvasGroup that
// does not block raycasts, disabled graphics and inactive objects are skipped, and so is what a RectMask
// hides: a graphic below a mask whose rectangle (less its padding) does not hold the point. A nested
// canvas with a raycaster of its own answers for its part of the tree. Hits come front to back: higher
// sorting order first (a nested canvas that overrides sorting uses its own), then the one drawn later in
// the hierarchy.
class GraphicRaycaster : public Engine::ComponentT<GraphicRaycaster, BaseRaycaster> {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Engine::Camera* EventCamera() const override;
};

} // namespace Platform::Ui
