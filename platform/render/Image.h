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
    // Filled images: where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 top, 1 right, 2 bottom, 3 left.
    int FillOrigin = 0;
    // Radial fills only.
    bool FillClockwise = true;
    // Sliced images: scales the sprite's borders (2 draws them twice as thick).
    float PixelsPerUnitMultiplier = 1.f;
};

} // namespace Platform::Render
