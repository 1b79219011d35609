#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>

namespace Platform::Render {

class IRenderer;

// Reads an image file (PNG and whatever else SDL_image reads) into RGBA pixels named after the path.
// Null when it cannot be read, with the reason in `error` when given.
std::shared_ptr<Texture> LoadTextureFile(const std::string& path, std::string* error = nullptr);
// The same as a sprite over the whole image (what the asset catalogue's sprite loader wants).
std::shared_ptr<const Sprite> LoadSpriteFile(const std::string& path, float pixelsPerUnit = 100.f,
                                             std::string* error = nullptr);
// A sprite over the whole of a texture.
std::shared_ptr<const Sprite> SpriteFromTexture(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 100.f);

// Writes RGBA pixels as a PNG; false (and `error`) on failure.
bool SaveTexturePng(const Texture& texture, const std::string& path, std::string* error = nullptr);
// Writes what the renderer drew since its last BeginFrame.
bool SaveScreenshotPng(IRenderer& renderer, const std::string& path, std::string* error = nullptr);

} // namespace Platform::Render
