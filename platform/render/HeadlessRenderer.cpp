/*
 * Turns draw calls into DrawCommand records appended to one list, which BeginFrame empties, so the
 * list holds the draws since the last BeginFrame in call order. Bounds are worked out here, from a
 * quad's corners, a mesh's vertices or a text run's measured box. Text is measured from its code
 * point count and pixel size alone, through the same two functions that layout calls, so a
 * recorded box agrees with the layout. The begin and end counters are independent, and nothing
 * here requires the calls to pair up.
 */
#include "platform/render/HeadlessRenderer.h"

#include "platform/render/Utf8.h"

#include <algorithm>
#include <ostream>

namespace Platform::Render {

namespace {

template <class Points>
Engine::Rect BoundsOf(const Points& points) {
    // A mesh without vertices arrives here with no points, and front() needs at least one.
    if (points.empty()) {
        return {};
    }
    Engine::Vector2 min = points.front();
    Engine::Vector2 max = points.front();
    for (const auto& p : points) {
        min = Engine::Vector2::Min(min, p);
        max = Engine::Vector2::Max(max, p);
    }
    return Engine::Rect::MinMax(min.x, min.y, max.x, max.y);
}

// Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, which the
// cast cuts to 255.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const DrawCommand& command) {
    // Indexed by the enum's value, so the order must follow DrawKind.
    static constexpr const char* kinds[] = {"quad", "mesh", "text"};
    out << kinds[static_cast<int>(command.Kind)] << " '" << command.Name << "' " << command.Bounds << " tint "
        << command.Tint << " sort " << command.Sort.Layer << "/" << command.Sort.Order;
    if (command.Clip) {
        out << " clip " << *command.Clip;
    }
    return out;
}

void HeadlessRenderer::BeginFrame(Engine::Color clearColor, int screenWidth, int screenHeight) {
    _commands.clear();
    _clearColor = clearColor;
    _width = screenWidth;
    _height = screenHeight;
    ++_framesBegun;
}

void HeadlessRenderer::DrawQuad(const QuadDraw& quad) {
    DrawCommand command;
    command.Kind = DrawKind::Quad;
    // Copied, because the draw holds only a view while the command outlives the call.
    command.Name = std::string(quad.Name);
    command.Bounds = BoundsOf(quad.Corners);
    command.Tint = quad.Tint;
    command.Sort = quad.Sort;
    command.Clip = quad.Clip;
    command.Corners = quad.Corners;
    command.UvMin = quad.UvMin;
    command.UvMax = quad.UvMax;
    _commands.push_back(std::move(command));
}

void HeadlessRenderer::DrawMesh(const MeshDraw& mesh) {
    std::vector<Engine::Vector2> points;
    points.reserve(mesh.Vertices.size());
    for (const auto& vertex : mesh.Vertices) {
        points.push_back(vertex.Position);
    }
    DrawCommand command;
    command.Kind = DrawKind::Mesh;
    command.Name = std::string(mesh.Name);
    command.Bounds = BoundsOf(points);
    // One tint stands for the whole mesh: the first vertex's, or white without vertices.
    command.Tint = mesh.Vertices.empty() ? Engine::Color::White() : mesh.Vertices.front().Tint;
    command.Sort = mesh.Sort;
    command.Clip = mesh.Clip;
    _commands.push_back(std::move(command));
}

void HeadlessRenderer::DrawText(const TextDraw& text) {
    DrawCommand command;
    command.Kind = DrawKind::Text;
    command.Name = std::string(text.Utf8);
    const float width = MeasureWidth(text.Utf8, text.PixelSize, text.Bold);
    const float height = LineHeight(text.PixelSize, text.Bold);
    // With y up, the rectangle starts one line height below TopLeft. Four regular characters at 36
    // pixels give 4 * 36 * 0.5 = 72 by 36 * 1.25 = 45.
    command.Bounds = Engine::Rect(text.TopLeft.x, text.TopLeft.y - height, width, height);
    command.Tint = text.Tint;
    command.Sort = text.Sort;
    command.Clip = text.Clip;
    command.PixelSize = text.PixelSize;
    command.Bold = text.Bold;
    _commands.push_back(std::move(command));
}

void HeadlessRenderer::EndFrame() {
    ++_framesEnded;
}

Texture HeadlessRenderer::ReadPixels() {
    Texture frame;
    frame.Name = "frame";
    // A negative size would turn into a huge one in the unsigned casts below.
    frame.Width = std::max(_width, 0);
    frame.Height = std::max(_height, 0);
    const std::array<std::uint8_t, 4> pixel = {ToByte(_clearColor.r), ToByte(_clearColor.g), ToByte(_clearColor.b),
                                               ToByte(_clearColor.a)};
    frame.Pixels.resize(static_cast<std::size_t>(frame.Width) * static_cast<std::size_t>(frame.Height) * 4);
    for (std::size_t i = 0; i < frame.Pixels.size(); i += 4) {
        std::copy(pixel.begin(), pixel.end(), frame.Pixels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return frame;
}

float HeadlessRenderer::MeasureWidth(std::string_view utf8, float pixelSize, bool bold) {
    return static_cast<float>(Utf8::CountCodepoints(utf8)) * pixelSize * (bold ? BoldAdvancePerPixel : AdvancePerPixel);
}

float HeadlessRenderer::LineHeight(float pixelSize, bool /*bold*/) {
    return pixelSize * LineHeightPerPixel;
}

} // namespace Platform::Render
