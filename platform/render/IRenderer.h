#pragma once

#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Render {

// Every position handed to a renderer is in screen pixels with the origin at the bottom-left and y up,
// the space Camera::WorldToScreenPoint and overlay canvases use. The renderer maps that onto its output.

// Where a draw sorts: the sorting layer's place in the layer list, then the order inside it. Recorded so
// tests can tell why things came out in the order they did; renderers draw in call order.
struct SortKey {
    int Layer = 0;
    int Order = 0;

    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// A textured (or, without a texture, solid) quad. Corners go bottom-left, top-left, top-right,
// bottom-right, as RectTransform::GetWorldCorners gives them, so rotated rectangles need nothing extra.
struct QuadDraw {
    std::shared_ptr<const Texture> SourceTexture;
    // For logs and tests: the sprite's name.
    std::string_view Name;
    std::array<Engine::Vector2, 4> Corners;
    // Normalised texture coordinates with the origin at the texture's top-left; (UvMin.x, UvMin.y) is
    // sampled at the top-left corner and (UvMax.x, UvMax.y) at the bottom-right one. Swapping the two
    // x values mirrors the quad.
    Engine::Vector2 UvMin{0.f, 0.f};
    Engine::Vector2 UvMax{1.f, 1.f};
    Engine::Color Tint = Engine::Color::White();
    std::optional<Engine::Rect> Clip;
    SortKey Sort;
};

struct MeshVertex {
    Engine::Vector2 Position;
    Engine::Vector2 Uv;
    Engine::Color Tint = Engine::Color::White();
};

// Triangles (three indices each) over one texture; for shapes a quad cannot make, such as radial fills.
struct MeshDraw {
    std::shared_ptr<const Texture> SourceTexture;
    std::string_view Name;
    std::vector<MeshVertex> Vertices;
    std::vector<int> Indices;
    std::optional<Engine::Rect> Clip;
    SortKey Sort;
};

// One run of text in one style, laid out already: the run's box has its top-left at TopLeft.
struct TextDraw {
    std::string_view Utf8;
    Engine::Vector2 TopLeft;
    float PixelSize = 36.f;
    bool Bold = false;
    Engine::Color Tint = Engine::Color::White();
    std::optional<Engine::Rect> Clip;
    SortKey Sort;
};

// What text layout needs from a font.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Advance width of a run, in pixels.
    virtual float MeasureWidth(std::string_view utf8, float pixelSize, bool bold) = 0;
    // Distance between two baselines, in pixels.
    virtual float LineHeight(float pixelSize, bool bold) = 0;
    // Changes whenever the same text may measure differently than before (a renderer whose output changed
    // size picks other font sizes); layouts kept from an older version are made again.
    virtual std::uint64_t MetricsVersion() const noexcept { return 0; }
};

// Draws one frame at a time: BeginFrame, draws in back-to-front order, EndFrame. ReadPixels returns the
// frame drawn since the last BeginFrame (RGBA, rows top to bottom) at the renderer's output size; a window
// renderer can only give it until the frame is presented.
class IRenderer : public ITextMeasurer {
public:
    // `screenWidth` x `screenHeight` is the size of the screen space the draws are given in.
    virtual void BeginFrame(Engine::Color clearColor, int screenWidth, int screenHeight) = 0;
    virtual void DrawQuad(const QuadDraw& quad) = 0;
    virtual void DrawMesh(const MeshDraw& mesh) = 0;
    virtual void DrawText(const TextDraw& text) = 0;
    virtual void EndFrame() = 0;
    virtual Texture ReadPixels() = 0;
};

} // namespace Platform::Render
