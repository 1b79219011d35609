#pragma once

#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Render {

// Pixels in memory (RGBA, 8 bits a channel, rows top to bottom). Renderers upload it on first use and
// keep their own copy keyed by the texture's address.
struct Texture {
    std::string Name;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// A region of a texture with a pivot, drawn by sprite renderers and images.
struct Sprite {
    std::string Name;
    std::shared_ptr<const Texture> SourceTexture;
    // In texture pixels, origin at the top left.
    Engine::Rect Region;
    // 0..1 inside the region, (0.5, 0.5) is the centre.
    Engine::Vector2 Pivot{0.5f, 0.5f};
    float PixelsPerUnit = 100.f;
    // Nine-slice borders in pixels: left, bottom, right, top.
    float BorderLeft = 0.f;
    float BorderBottom = 0.f;
    float BorderRight = 0.f;
    float BorderTop = 0.f;
};

} // namespace Platform::Render
