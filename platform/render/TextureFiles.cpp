/*
 * Moves images between files and the RGBA Texture layout by way of SDL surfaces. Loading decodes
 * the file, converts it to one pixel format and copies it into tightly packed rows; saving wraps
 * the texture's own pixels in a temporary surface and encodes that. Each surface is freed before
 * its function returns, and failures are reported through the return value plus an optional
 * message.
 */
#include "platform/render/TextureFiles.h"

#include "platform/render/IRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace Platform::Render {

namespace {
void SetError(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
}
} // namespace

std::shared_ptr<Texture> LoadTextureFile(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        SetError(error, "Cannot read image " + path + ": " + IMG_GetError());
        return nullptr;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A whatever the machine's byte order, which
    // is the layout Texture promises. The conversion makes a new surface, so the loaded one can go
    // whether or not it succeeded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, "Cannot convert image " + path + ": " + SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->Name = path;
    texture->Width = rgba->w;
    texture->Height = rgba->h;
    texture->Pixels.resize(static_cast<std::size_t>(rgba->w * rgba->h * 4));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface's pitch may be larger than width * 4,
        // while Texture has no padding.
        std::memcpy(texture->Pixels.data() + static_cast<std::size_t>(y * rgba->w * 4),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w * 4));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

// A null texture gives a sprite with an empty name and region rather than a null sprite.
std::shared_ptr<const Sprite> SpriteFromTexture(std::shared_ptr<const Texture> texture, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = texture ? texture->Name : std::string();
    sprite->Region =
        texture ? Engine::Rect(0.f, 0.f, static_cast<float>(texture->Width), static_cast<float>(texture->Height))
                : Engine::Rect();
    // Moved only after the name and size have been read from it.
    sprite->SourceTexture = std::move(texture);
    sprite->PixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<const Sprite> LoadSpriteFile(const std::string& path, float pixelsPerUnit, std::string* error) {
    auto texture = LoadTextureFile(path, error);
    return texture ? SpriteFromTexture(std::move(texture), pixelsPerUnit) : nullptr;
}

bool SaveTexturePng(const Texture& texture, const std::string& path, std::string* error) {
    // SDL will read height rows of width * 4 bytes from the buffer, so its size must match
    // exactly; a 2 x 3 texture needs 24 bytes.
    if (texture.Width <= 0 || texture.Height <= 0 ||
        texture.Pixels.size() != static_cast<std::size_t>(texture.Width * texture.Height * 4)) {
        SetError(error, "Nothing to write to " + path);
        return false;
    }
    // The surface only borrows the pixels for the write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture.Pixels.data()), texture.Width,
                                           texture.Height, 32, texture.Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, std::string("Cannot wrap pixels: ") + SDL_GetError());
        return false;
    }
    // IMG_SavePNG returns 0 on success. Freeing the surface afterwards leaves the borrowed pixels
    // alone.
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        SetError(error, "Cannot write " + path + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

bool SaveScreenshotPng(IRenderer& renderer, const std::string& path, std::string* error) {
    return SaveTexturePng(renderer.ReadPixels(), path, error);
}

} // namespace Platform::Render
