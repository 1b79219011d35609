#pragma once

#include "platform/render/IRenderer.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Render {

enum class DrawKind { Quad, Mesh, Text };

// One draw as the headless renderer saw it.
struct DrawCommand {
    DrawKind Kind = DrawKind::Quad;
    // The sprite's name for quads and meshes, the run's text for text.
    std::string Name;
    // Screen bounds of the corners, vertices or text box.
    Engine::Rect Bounds;
    Engine::Color Tint = Engine::Color::White();
    SortKey Sort;
    std::optional<Engine::Rect> Clip;
    // Quads only.
    std::array<Engine::Vector2, 4> Corners{};
    Engine::Vector2 UvMin;
    Engine::Vector2 UvMax;
    // Text only.
    float PixelSize = 0.f;
    bool Bold = false;
};

std::ostream& operator<<(std::ostream& out, const DrawCommand& command);

// Records every draw instead of drawing, for tests and for runs without a display. Text is measured with a
// fixed advance per character, so layouts are exact and independent of any font file.
class HeadlessRenderer final : public IRenderer {
public:
    // Advance of one character as a share of the pixel size (bold is a little wider).
    static constexpr float AdvancePerPixel = 0.5f;
    static constexpr float BoldAdvancePerPixel = 0.55f;
    static constexpr float LineHeightPerPixel = 1.25f;

    void BeginFrame(Engine::Color clearColor, int screenWidth, int screenHeight) override;
    void DrawQuad(const QuadDraw& quad) override;
    void DrawMesh(const MeshDraw& mesh) override;
    void DrawText(const TextDraw& text) override;
    void EndFrame() override;
    // The clear colour over the whole screen: nothing is rasterised.
    Texture ReadPixels() override;

    float MeasureWidth(std::string_view utf8, float pixelSize, bool bold) override;
    float LineHeight(float pixelSize, bool bold) override;

    // The draws of the frame in progress, or of the last finished one.
    const std::vector<DrawCommand>& Commands() const noexcept { return _commands; }
    int FramesBegun() const noexcept { return _framesBegun; }
    int FramesEnded() const noexcept { return _framesEnded; }
    Engine::Color ClearColor() const noexcept { return _clearColor; }

private:
    std::vector<DrawCommand> _commands;
    Engine::Color _clearColor;
    int _width = 0;
    int _height = 0;
    int _framesBegun = 0;
    int _framesEnded = 0;
};

} // namespace Platform::Render
