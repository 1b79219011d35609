#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Platform::Render {

// A region of a texture resampled to `Width` x `Height` pixels, ready to be copied without scaling.
struct ScaledPixels {
    int Width = 0;
    int Height = 0;
    // One pixel each, 0xAARRGGBB with straight alpha, rows top to bottom.
    std::vector<std::uint32_t> Argb;
};

// Resamples `region` (texture pixels, origin top-left; fractional edges allowed) of `source` to
// `width` x `height` with bilinear filtering. Samples never reach outside the region, so the pieces of a
// nine-sliced sprite do not bleed into each other, and colours are weighted by their alpha, so transparent
// pixels do not darken the edges of a shape. `flipX` / `flipY` mirror the result. Empty for an empty
// region or size, or a texture whose pixels are missing.
ScaledPixels ScaleRegion(const Texture& source, const Engine::Rect& region, int width, int height, bool flipX = false,
                         bool flipY = false);

// The colour of every pixel of a texture whose pixels are all the same (0xAARRGGBB), none otherwise.
std::optional<std::uint32_t> UniformColor(const Texture& texture);

} // namespace Platform::Render
