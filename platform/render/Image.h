#pragma once

#include "platform/render/Graphic.h"
#include "platform/render/Sprite.h"

#include <memory>

namespace Platform::Render {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite drawn to fill its RectTransform on a canvas.
class Image final : public Engine::ComponentT<Image, Graphic> {
public:
    std::shared_ptr<const Render::Sprite> Sprite;
    ImageType Type = ImageType::Simple;
    FillMethod Fill = FillMethod::Horizontal;
    float FillAmount = 1.f;
    bool PreserveAspect = false;
};

} // namespace Platform::Render
