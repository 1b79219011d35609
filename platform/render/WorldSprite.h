#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform::Render {

// What one world component wants drawn this frame: a sprite placed by the component's transform and
// sorted among the others by layer and order.
struct WorldSpriteDraw {
    std::shared_ptr<const Render::Sprite> Sprite;
    Engine::Color Tint = Engine::Color::White();
    std::string SortingLayerName = "Default";
    int SortingOrder = 0;
    bool FlipX = false;
    bool FlipY = false;
};

// Implemented by world components the render system draws as sprites (sprite renderers, skeletons drawn
// as their placeholder). The component must be enabled on an active object to be asked.
class IWorldSprite {
public:
    virtual ~IWorldSprite() = default;
    // Nothing when there is nothing to draw.
    virtual std::optional<WorldSpriteDraw> GetWorldSprite() const = 0;
};

} // namespace Platform::Render
