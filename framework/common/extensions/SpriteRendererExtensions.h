#pragma once

#include "platform/render/Sprite.h"

#include <memory>

namespace Platform::Render {
class SpriteRenderer;
}

namespace Quillmoor::Fablegrove::Common {

class SpriteRendererExtensions {
public:
    // Sets the sprite, none included; nothing without a renderer.
    static void SetSpriteSafe(Platform::Render::SpriteRenderer* spriteRenderer,
                              std::shared_ptr<const Platform::Render::Sprite> sprite);
    // Replaces the alpha of the renderer's colour; nothing without a renderer.
    static void SetAlpha(Platform::Render::SpriteRenderer* sprite, float alpha);
};

} // namespace Quillmoor::Fablegrove::Common
