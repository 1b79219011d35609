/*
 * Carries what a world sprite looks like and, when asked, packs it into a WorldSpriteDraw, or
 * answers with nothing while no sprite is set.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"
#include "platform/render/WorldSprite.h"

#include <memory>
#include <string>

namespace Platform::Render {

// A sprite drawn in the world through the camera.
class SpriteRenderer final : public Engine::ComponentT<SpriteRenderer>, public IWorldSprite {
public:
    std::shared_ptr<const Render::Sprite> Sprite;
    Engine::Color Color{1.f, 1.f, 1.f, 1.f};
    std::string SortingLayerName = "Default";
    int SortingOrder = 0;
    bool FlipX = false;
    bool FlipY = false;
    std::string Material;

    std::optional<WorldSpriteDraw> GetWorldSprite() const override {
        if (!Sprite) {
            return std::nullopt;
        }
        // Values are matched to WorldSpriteDraw's members by position, so their order must follow
        // that struct; swapped flips would still compile.
        return WorldSpriteDraw{Sprite, Color, SortingLayerName, SortingOrder, FlipX, FlipY};
    }
};

} // namespace Platform::Render
