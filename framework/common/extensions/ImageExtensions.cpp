/*
 * Shows or hides the image's whole GameObject, not just the image component. A null sprite never
 * clears the previous one, which is therefore still in place if other code activates the object
 * again.
 */
#include "framework/common/extensions/ImageExtensions.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Image.h"

namespace Quillmoor::Fablegrove::Common {

void ImageExtensions::SetSpriteSafe(Platform::Render::Image* image,
                                    std::shared_ptr<const Platform::Render::Sprite> sprite, bool disableIfNull) {
    if (!image) {
        return;
    }
    if (sprite) {
        if (disableIfNull) {
            image->GetGameObject().SetActive(true);
        }
        image->Sprite = std::move(sprite);
    } else if (disableIfNull) {
        image->GetGameObject().SetActive(false);
    }
}

} // namespace Quillmoor::Fablegrove::Common
