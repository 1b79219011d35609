#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace Platform::Engine {

enum class RenderMode {
    // Drawn over everything in screen pixels.
    ScreenSpaceOverlay,
    // Placed planeDistance in front of the world camera, sized to fill its view.
    ScreenSpaceCamera,
    // A rectangle in the world like any other object.
    WorldSpace,
};

// A component that places the rectangles under its own (a grid, a row): it lays out on its own schedule,
// and at once when the canvases are brought up to date.
class LayoutController : public Component {
public:
    virtual void SetLayoutNow() = 0;
};

// The root of a UI tree. A root screen-space canvas drives its RectTransform to cover the screen (in
// pixels for overlay, in the camera's world units for camera mode) when enabled and every late update,
// so UI rectangles below it are laid out against the current screen.
class Canvas final : public ComponentT<Canvas> {
public:
    RenderMode GetRenderMode() const noexcept { return _renderMode; }
    void SetRenderMode(RenderMode mode) noexcept { _renderMode = mode; }
    // Null when unset; camera mode without a camera behaves like overlay.
    Camera* WorldCamera() const noexcept { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { _worldCamera = camera; }
    float PlaneDistance() const noexcept { return _planeDistance; }
    void SetPlaneDistance(float distance) noexcept { _planeDistance = distance; }

    const std::string& SortingLayerName() const noexcept { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int SortingOrder() const noexcept { return _sortingOrder; }
    void SetSortingOrder(int order) noexcept { _sortingOrder = order; }
    // A nested canvas sorts on its own only with this set; otherwise it draws as part of its parent canvas.
    bool OverrideSorting() const noexcept { return _overrideSorting; }
    void SetOverrideSorting(bool value) noexcept { _overrideSorting = value; }

    // True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;
    // The topmost enabled canvas at or above this one.
    Canvas& RootCanvas();

    void UpdateScreenLayout();
    // Lays out every active root canvas now (after a resolution change, before hit tests), then every
    // enabled layout component on an active object, parents before children.
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override { UpdateScreenLayout(); }
    void LateUpdate() override { UpdateScreenLayout(); }

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.f;
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
    bool _overrideSorting = false;
};

} // namespace Platform::Engine
