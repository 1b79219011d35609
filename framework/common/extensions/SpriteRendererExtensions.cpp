/*
 * Changes a sprite renderer's picture or opacity through a pointer that may be null.
 */
#include "framework/common/extensions/SpriteRendererExtensions.h"

#include "framework/common/extensions/ColorExtensions.h"
#include "platform/render/SpriteRenderer.h"

namespace Quillmoor::Fablegrove::Common {

void SpriteRendererExtensions::SetSpriteSafe(Platform::Render::SpriteRenderer* spriteRenderer,
                                             std::shared_ptr<const Platform::Render::Sprite> sprite) {
    if (spriteRenderer) {
        // Only the renderer is checked: a null sprite is assigned like any other and takes the
        // place of the previous one.
        spriteRenderer->Sprite = std::move(sprite);
    }
}

void SpriteRendererExtensions::SetAlpha(Platform::Render::SpriteRenderer* sprite, float alpha) {
    if (sprite) {
        sprite->Color = ColorExtensions::WithA(sprite->Color, alpha);
    }
}

} // namespace Quillmoor::Fablegrove::Common
