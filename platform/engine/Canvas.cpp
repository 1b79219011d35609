/*
 * Fits root screen-space canvases to the current screen and brings UI layout up to date on demand.
 * The root test and the root search climb the parents through one helper that passes over disabled
 * canvases, so a nested canvas becomes a root once those above it are switched off.
 */
#include "platform/engine/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"

namespace Platform::Engine {

namespace {
Canvas* EnabledCanvasAbove(const Transform& transform) {
    // The walk starts at the parent, so a canvas is not reported as being above itself.
    for (auto* current = transform.Parent(); current; current = current->Parent()) {
        auto* canvas = current->GetGameObject().GetComponent<Canvas>();
        if (canvas && canvas->IsEnabled()) {
            return canvas;
        }
    }
    return nullptr;
}
} // namespace

bool Canvas::IsRootCanvas() const {
    return EnabledCanvasAbove(GetTransform()) == nullptr;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    while (auto* above = EnabledCanvasAbove(root->GetTransform())) {
        root = above;
    }
    return *root;
}

void Canvas::UpdateScreenLayout() {
    if (_renderMode == RenderMode::WorldSpace || !HasGameObject() || !IsRootCanvas()) {
        return;
    }
    auto* rect = GetGameObject().GetRectTransform();
    if (!rect) {
        return;
    }
    const auto width = static_cast<float>(Screen::Width());
    const auto height = static_cast<float>(Screen::Height());
    rect->SetAnchors(Vector2::Zero(), Vector2::Zero());
    rect->SetPivot(Vector2::Half());
    rect->SetSizeDelta({width, height});
    Camera* camera = _renderMode == RenderMode::ScreenSpaceCamera ? WorldCamera() : nullptr;
    if (camera) {
        // An orthographic view is twice OrthographicSize high: size 5 on a 1000-pixel-high screen
        // gives 10 / 1000 = 0.01 world units per pixel. The rectangle keeps its size in pixels and
        // this scale fits it to the view.
        const float unitsPerPixel = 2.f * camera->OrthographicSize() / height;
        rect->SetWorldPose(camera->ViewportToWorldPoint({0.5f, 0.5f, _planeDistance}),
                           camera->GetTransform().Rotation(), {unitsPerPixel, unitsPerPixel, 1.f});
    } else {
        rect->SetWorldPose({width / 2.f, height / 2.f, 0.f}, 0.f, Vector3::One());
    }
}

void Canvas::ForceUpdateCanvases() {
    for (auto* canvas : FindObjectsOfType<Canvas>()) {
        if (canvas->IsEnabled()) {
            canvas->UpdateScreenLayout();
        }
    }
    // Canvases go first because layout components place rectangles within the sizes just written.
    for (auto* layout : FindObjectsOfType<LayoutController>()) {
        if (layout->IsEnabled()) {
            layout->SetLayoutNow();
        }
    }
}

} // namespace Platform::Engine
