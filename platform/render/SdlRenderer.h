#pragma once

#include "platform/render/IRenderer.h"

#include <cstddef>
#include <filesystem>
#include <memory>

struct SDL_Renderer;
struct SDL_Window;

namespace Platform::Render {

struct SdlRendererOptions {
    // Folder searched first for the fonts (see FontFiles.h).
    std::filesystem::path FontFolder;
};

// Draws with SDL_Renderer: sprites as textures uploaded on first use, text with SDL_ttf in DejaVu Sans,
// each run rasterised once and kept while it is drawn. The screen space of the draws is scaled to fit the
// output, keeping its aspect (bars fill the rest). Upright quads that show whole texels (images, the cells
// of sliced images) are copied onto whole output pixels, so a sliced corner at one screen pixel per output
// pixel comes out pixel for pixel. Without the font files, text is measured like the headless renderer does
// and not drawn.
//
// With SDL's software renderer, an upright quad is never scaled by SDL (which stretches into a scratch
// surface on every copy): a quad of one colour is filled, any other is copied from its texture's region
// resampled once to the pixel size it is drawn at (one larger than 16 MB is left to SDL). Those copies are
// kept while they are drawn and dropped after two seconds unused, when their texture goes, or, oldest
// first, beyond 64 MB.
class SdlRenderer final : public IRenderer {
public:
    // Draws into a window; `software` picks SDL's software renderer (the one that works with the dummy
    // video driver). Without it an accelerated renderer is used when there is one that draws on a graphics
    // card: OpenGL drawn by the CPU (Mesa's rasterisers) costs more than the software renderer and spreads
    // over every core, so the software renderer is used then too, and the window's pixels go to the screen
    // without OpenGL. Throws std::runtime_error when SDL cannot make the renderer.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool software, bool vsync,
                                                  SdlRendererOptions options = {});
    // Draws into memory with the software renderer: needs no window and no video driver.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height, SdlRendererOptions options = {});

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(Engine::Color clearColor, int screenWidth, int screenHeight) override;
    void DrawQuad(const QuadDraw& quad) override;
    void DrawMesh(const MeshDraw& mesh) override;
    void DrawText(const TextDraw& text) override;
    void EndFrame() override;
    Texture ReadPixels() override;
    float MeasureWidth(std::string_view utf8, float pixelSize, bool bold) override;
    float LineHeight(float pixelSize, bool bold) override;
    // Moves on whenever the output's scale changes, since text is measured in fonts of the output's pixels.
    std::uint64_t MetricsVersion() const noexcept override;

    // Shows the frame in the window (nothing for an offscreen renderer); ReadPixels is undefined after.
    void Present();

    int OutputWidth() const noexcept;
    int OutputHeight() const noexcept;
    // The screen space draws are given in; BeginFrame sets it, the window sets it before the first frame
    // and after the window changes size.
    void SetScreenSize(int screenWidth, int screenHeight);
    // An output pixel (origin top-left) in screen space (origin bottom-left), and back.
    Engine::Vector2 OutputToScreen(Engine::Vector2 outputPixel) const noexcept;
    Engine::Vector2 ScreenToOutput(Engine::Vector2 screenPoint) const noexcept;
    bool HasFonts() const noexcept;
    // Whether this is SDL's software renderer, and how many prepared copies it holds.
    bool IsSoftware() const noexcept;
    std::size_t PreparedCopyCount() const noexcept;
    // For overlays that draw with SDL directly.
    SDL_Renderer* NativeRenderer() const noexcept;

private:
    struct State;
    explicit SdlRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

} // namespace Platform::Render
