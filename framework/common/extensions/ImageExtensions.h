#pragma once

#include "platform/render/Sprite.h"

#include <memory>

namespace Platform::Render {
class Image;
}

namespace Quillmoor::Fablegrove::Common {

class ImageExtensions {
public:
    // Nothing without an image. A sprite is set (and, with disableIfNull, the image's object shown);
    // without one, disableIfNull hides the image's object and otherwise the old sprite stays.
    static void SetSpriteSafe(Platform::Render::Image* image, std::shared_ptr<const Platform::Render::Sprite> sprite,
                              bool disableIfNull = true);
};

} // namespace Quillmoor::Fablegrove::Common
