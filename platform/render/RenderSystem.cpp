/*
 * Draws one frame per engine render phase: sprites of the world first, then canvases on top,
 * handed to the renderer as quads, meshes and text. World sprites are gathered, sorted by one key
 * and drawn as seen by the main camera. Canvases become units that are sorted and then walked
 * depth first, with alpha and clip rectangle passed down the tree by value. Text goes through a
 * layout cache that is shared between frames and purged at the end of each one. Link regions are
 * rebuilt while text is drawn, so the regions of the previous frame have to be cleared before
 * drawing starts.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SortingGroup.h"
#include "platform/render/Image.h"
#include "platform/render/RectMask.h"
#include "platform/render/Text.h"
#include "platform/render/TextLayout.h"
#include "platform/render/WorldSprite.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace Platform::Render {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The local plane of one object mapped to the screen. Transforms and orthographic cameras are affine, so
// three points say everything.
struct ScreenMap {
    // The axes are differences from the origin, not positions, so a point is origin + axisX * x +
    // axisY * y. With origin (100, 50) and axes (2, 0) and (0, 2), local (10, 5) lands on (120,
    // 60).
    Vector2 origin;
    Vector2 axisX;
    Vector2 axisY;

    Vector2 operator()(float x, float y) const { return origin + axisX * x + axisY * y; }
    float ScaleX() const { return axisX.Magnitude(); }
    float ScaleY() const { return axisY.Magnitude(); }
};

// The first point seeds both extremes, so the list must not be empty.
Rect BoundsOf(std::initializer_list<Vector2> points) {
    Vector2 min = *points.begin();
    Vector2 max = min;
    for (const auto& p : points) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    return Rect::MinMax(min.x, min.y, max.x, max.y);
}

// Rectangles that don't meet give a rectangle of zero size, not a negative one: x ranges 0 to 10
// and 20 to 30 give xMin 20 and xMax max(20, 10) = 20. Visible() then rejects everything under
// that clip.
Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.XMin(), b.XMin());
    const float yMin = std::max(a.YMin(), b.YMin());
    const float xMax = std::max(xMin, std::min(a.XMax(), b.XMax()));
    const float yMax = std::max(yMin, std::min(a.YMax(), b.YMax()));
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

// False when the clip leaves nothing of `bounds` to see.
bool Visible(const Rect& bounds, const std::optional<Rect>& clip) {
    // No clip means no limit, while a clip of zero size hides everything; the size is tested apart
    // from the overlap so that this holds however Overlaps() treats empty rectangles.
    return !clip || (clip->width > 0.f && clip->height > 0.f && clip->Overlaps(bounds));
}

// The sprite's region in normalised texture coordinates: (u0, vTop) to (u1, vBottom).
struct UvRect {
    float u0 = 0.f;
    float vTop = 0.f;
    float u1 = 1.f;
    float vBottom = 1.f;
};

// The gate for the helpers below: RegionOf() and UvOf() read the texture without a check and
// divide by its size, so a sprite has to pass here first.
bool HasPixels(const Sprite* sprite) {
    return sprite && sprite->SourceTexture && sprite->SourceTexture->Width > 0 && sprite->SourceTexture->Height > 0;
}

// A region without a positive width and height stands for the whole texture.
Rect RegionOf(const Sprite& sprite) {
    if (sprite.Region.width > 0.f && sprite.Region.height > 0.f) {
        return sprite.Region;
    }
    return Rect(0.f, 0.f, static_cast<float>(sprite.SourceTexture->Width),
                static_cast<float>(sprite.SourceTexture->Height));
}

// Region y counts down from the top of the texture, so region.y gives vTop. A region at (32, 0) of
// 32 x 64 in a 128 x 64 texture gives u 0.25 to 0.5 and v 0 to 1.
UvRect UvOf(const Sprite& sprite) {
    const Rect region = RegionOf(sprite);
    const auto w = static_cast<float>(sprite.SourceTexture->Width);
    const auto h = static_cast<float>(sprite.SourceTexture->Height);
    return {region.x / w, region.y / h, (region.x + region.width) / w, (region.y + region.height) / h};
}

} // namespace

// What an object inherits from those above it. It is copied at each step down the tree, so a
// change made for one branch doesn't reach its siblings.
struct RenderSystem::Context {
    float alpha = 1.f;
    std::optional<Rect> clip;
};

// A canvas that is drawn as a pass of its own, with the camera of its root canvas and its own
// sorting values. Tier 0 is seen through a camera and is drawn before tier 1, which lies directly
// on the screen.
struct RenderSystem::CanvasUnit {
    Engine::Canvas* canvas = nullptr;
    // Null for overlay canvases, whose world space is the screen.
    Engine::Camera* camera = nullptr;
    int tier = 0;
    SortKey sort;
    int index = 0;

    Vector2 ToScreen(Vector3 world) const { return camera ? camera->WorldToScreenPoint(world).XY() : world.XY(); }
    // Maps the local origin and the two unit points, then subtracts the origin to get the axes.
    // This holds only while the whole mapping is affine; a perspective camera would need each
    // corner mapped by itself.
    ScreenMap MapOf(const Engine::Transform& transform) const {
        const auto m = transform.LocalToWorldMatrix();
        const Vector2 origin = ToScreen(m.MultiplyPoint({0.f, 0.f, 0.f}));
        return {origin, ToScreen(m.MultiplyPoint({1.f, 0.f, 0.f})) - origin,
                ToScreen(m.MultiplyPoint({0.f, 1.f, 0.f})) - origin};
    }
    // The inset is applied in local units before mapping, so it scales with the canvas. An inset
    // larger than the rectangle collapses it instead of turning it inside out: 0 to 10 with inset
    // 6 gives 6 to max(6, 4) = 6. A negative inset grows it.
    Rect ScreenBounds(const Engine::RectTransform& rect, float inset = 0.f) const {
        const ScreenMap map = MapOf(rect);
        Rect r = rect.GetRect();
        r = Rect::MinMax(r.XMin() + inset, r.YMin() + inset, std::max(r.XMin() + inset, r.XMax() - inset),
                         std::max(r.YMin() + inset, r.YMax() - inset));
        return BoundsOf(
            {map(r.XMin(), r.YMin()), map(r.XMin(), r.YMax()), map(r.XMax(), r.YMax()), map(r.XMax(), r.YMin())});
    }
};

// The handler captures this, so the object must stay at the same address for as long as the
// handler is registered. An engine has to be current beforehand, otherwise the constructor throws.
RenderSystem::RenderSystem(IRenderer& renderer) : _renderer(renderer) {
    auto* engine = Engine::Engine::Current();
    if (!engine) {
        throw Core::InvalidOperationException("The render system needs a running engine");
    }
    _hook = engine->AddPhaseHandler(Engine::FramePhase::Render, [this] { RenderFrame(); });
}

RenderSystem::~RenderSystem() = default;

// The position in the list is the drawing order: later layers are drawn over earlier ones.
void RenderSystem::SetSortingLayers(std::vector<std::string> names) {
    _sortingLayers = std::move(names);
}

// An unknown name falls back to the layer "Default", and to 0 if that isn't listed either. With
// Back, Default, Front the name Fx gives 1. The test against "Default" ends the recursion after
// one step.
int RenderSystem::SortingLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _sortingLayers.size(); ++i) {
        if (_sortingLayers[i] == name) {
            return static_cast<int>(i);
        }
    }
    if (name != "Default") {
        return SortingLayerIndex("Default");
    }
    return 0;
}

// While disabled it returns before touching anything, so link regions and cached layouts stay as
// the last drawn frame left them.
void RenderSystem::RenderFrame() {
    if (!_enabled) {
        return;
    }
    // The handles may outlive their texts, hence the check of Get(). DrawGraphics() appends to
    // LinkRegions, so without this clearing the regions would pile up from frame to frame.
    for (auto& text : _linkedTexts) {
        if (auto* live = text.Get()) {
            live->LinkRegions.clear();
        }
    }
    _linkedTexts.clear();
    // The new number has to be set before drawing, because LaidOut() stamps the layouts it hands
    // out with it.
    ++_frame;

    // Without a main camera the frame is still cleared, with the fallback colour, and canvases are
    // still drawn; only the world sprites are left out.
    auto* camera = Engine::Camera::Main();
    _renderer.BeginFrame(camera ? camera->BackgroundColor() : _clearColor, Engine::Screen::Width(),
                         Engine::Screen::Height());
    if (camera) {
        DrawWorldSprites();
    }
    DrawCanvases();
    _renderer.EndFrame();
    // Drops the layouts that no text asked for in this frame, which also removes those of
    // destroyed texts. A text hidden for a single frame is therefore laid out again when it
    // returns.
    std::erase_if(_textLayouts, [this](const auto& entry) { return entry.second.drawnInFrame != _frame; });
}

// Needs a main camera, which RenderFrame() checks before the call. Works in two passes: collect
// what can be seen with a sort key, then sort and draw.
void RenderSystem::DrawWorldSprites() {
    auto* camera = Engine::Camera::Main();
    struct Item {
        Engine::Component* component;
        WorldSpriteDraw draw;
        // The first three numbers place a whole group among everything else (layer, order, index),
        // the last three order the sprites inside it. The index comes last and is unique, so no
        // two keys are equal.
        std::tuple<int, int, int, int, int, int> key;
    };
    std::vector<Item> items;
    std::unordered_map<const Engine::SortingGroup*, int> groupIndex;
    const auto sources = Engine::FindObjectsOfType<IWorldSprite>();
    for (int index = 0; index < static_cast<int>(sources.size()); ++index) {
        auto* source = sources[static_cast<std::size_t>(index)];
        auto* component = dynamic_cast<Engine::Component*>(source);
        if (!component || !component->IsEnabled()) {
            continue;
        }
        auto& object = component->GetGameObject();
        // The object's layer is the number of a bit in the camera's mask: layer 5 is drawn only if
        // bit 5 is set.
        if (((camera->CullingMask() >> object.Layer()) & 1) == 0) {
            continue;
        }
        auto draw = source->GetWorldSprite();
        if (!draw || !HasPixels(draw->Sprite.get()) || draw->Tint.a <= 0.f) {
            continue;
        }
        const int layer = SortingLayerIndex(draw->SortingLayerName);
        const int order = draw->SortingOrder;
        const Engine::SortingGroup* group = nullptr;
        // Searches from the object itself upwards and stops at the nearest enabled group; groups
        // further up have no influence on the key.
        for (auto* t = &object.GetTransform(); t && !group; t = t->Parent()) {
            for (auto* candidate : t->GetGameObject().GetComponents<Engine::SortingGroup>()) {
                if (candidate->IsEnabled()) {
                    group = candidate;
                    break;
                }
            }
        }
        if (group) {
            // A group sits where its first renderer does in the hierarchy.
            const int first = groupIndex.emplace(group, index).first->second;
            items.push_back(
                {component,
                 std::move(*draw),
                 {SortingLayerIndex(group->SortingLayerName()), group->SortingOrder(), first, layer, order, index}});
        } else {
            // Without a group the sprite's own values fill both halves, so it compares with groups
            // as if it were a group of one.
            items.push_back({component, std::move(*draw), {layer, order, index, layer, order, index}});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });

    for (const auto& item : items) {
        const Sprite& sprite = *item.draw.Sprite;
        const Rect region = RegionOf(sprite);
        const float ppu = sprite.PixelsPerUnit > 0.f ? sprite.PixelsPerUnit : 100.f;
        const float w = region.width / ppu;
        const float h = region.height / ppu;
        // The pivot is a fraction of the size and lies on the object's origin. A 200 x 100 region
        // at 100 pixels per unit with pivot (0.5, 0) spans x -1 to 1 and y 0 to 1.
        const float x0 = -sprite.Pivot.x * w;
        const float y0 = -sprite.Pivot.y * h;
        const auto m = item.component->GetTransform().LocalToWorldMatrix();
        const auto toScreen = [&](float x, float y) {
            return camera->WorldToScreenPoint(m.MultiplyPoint({x, y, 0.f})).XY();
        };
        // Flipping swaps texture coordinates and leaves the corners alone, so the sprite keeps its
        // outline even when the pivot is off centre.
        UvRect uv = UvOf(sprite);
        if (item.draw.FlipX) {
            std::swap(uv.u0, uv.u1);
        }
        if (item.draw.FlipY) {
            std::swap(uv.vTop, uv.vBottom);
        }
        QuadDraw quad;
        quad.SourceTexture = sprite.SourceTexture;
        quad.Name = sprite.Name;
        // Corners go bottom-left, top-left, top-right, bottom-right in local space, the same order
        // as in GraphicDraw::Quad().
        quad.Corners = {toScreen(x0, y0), toScreen(x0, y0 + h), toScreen(x0 + w, y0 + h), toScreen(x0 + w, y0)};
        quad.UvMin = {uv.u0, uv.vTop};
        quad.UvMax = {uv.u1, uv.vBottom};
        quad.Tint = item.draw.Tint;
        quad.Sort = {std::get<3>(item.key), std::get<4>(item.key)};
        _renderer.DrawQuad(quad);
    }
}

void RenderSystem::DrawCanvases() {
    std::vector<CanvasUnit> units;
    const auto canvases = Engine::FindObjectsOfType<Engine::Canvas>();
    for (int index = 0; index < static_cast<int>(canvases.size()); ++index) {
        auto* canvas = canvases[static_cast<std::size_t>(index)];
        if (!canvas->IsEnabled() || !canvas->GetGameObject().GetRectTransform()) {
            continue;
        }
        const bool root = canvas->IsRootCanvas();
        // A nested canvas without its own sorting is drawn as part of the tree around it. This
        // test has to match the one in DrawTree(), or a canvas would be drawn twice or not at all.
        if (!root && !canvas->OverrideSorting()) {
            continue;
        }
        // Render mode and camera come from the root canvas, while layer and order come from the
        // canvas itself.
        auto& top = canvas->RootCanvas();
        CanvasUnit unit;
        unit.canvas = canvas;
        unit.index = index;
        unit.sort = {SortingLayerIndex(canvas->SortingLayerName()), canvas->SortingOrder()};
        // A camera canvas without a camera is treated as an overlay. A world canvas falls back to
        // the main camera, and without one it is skipped: the continue there belongs to the loop
        // over canvases, not to the switch.
        switch (top.GetRenderMode()) {
        case Engine::RenderMode::ScreenSpaceOverlay:
            unit.tier = 1;
            break;
        case Engine::RenderMode::ScreenSpaceCamera:
            unit.camera = top.WorldCamera();
            unit.tier = unit.camera ? 0 : 1;
            break;
        case Engine::RenderMode::WorldSpace:
            unit.camera = top.WorldCamera() ? top.WorldCamera() : Engine::Camera::Main();
            if (!unit.camera) {
                continue;
            }
            break;
        }
        units.push_back(unit);
    }
    // The tier counts before layer and order, so a canvas directly on the screen covers those seen
    // through a camera whatever their sorting values are.
    std::stable_sort(units.begin(), units.end(), [](const CanvasUnit& a, const CanvasUnit& b) {
        return std::tie(a.tier, a.sort.Layer, a.sort.Order, a.index) <
               std::tie(b.tier, b.sort.Layer, b.sort.Order, b.index);
    });

    for (const auto& unit : units) {
        auto& object = unit.canvas->GetGameObject();
        Context context;
        // The alpha for the unit's own object is settled here, which is why DrawTree() leaves out
        // the canvas groups on a unit's root.
        context.alpha = Engine::CanvasGroup::CombinedAlpha(object);
        // A nested canvas is still clipped by the masks above it, up to its root canvas.
        if (!unit.canvas->IsRootCanvas()) {
            const auto* stop = &unit.canvas->RootCanvas().GetTransform();
            // Starts at the parent because DrawTree() applies the canvas's own mask. The stop is
            // tested after the mask, so a mask on the root canvas still counts.
            for (auto* t = object.GetTransform().Parent(); t; t = t->Parent()) {
                auto* mask = t->GetGameObject().GetComponent<RectMask>();
                auto* rect = t->GetGameObject().GetRectTransform();
                if (mask && mask->IsEnabled() && rect) {
                    const Rect bounds = unit.ScreenBounds(*rect, mask->Padding);
                    context.clip = context.clip ? Intersect(*context.clip, bounds) : bounds;
                }
                if (t == stop) {
                    break;
                }
            }
        }
        DrawTree(object, context, true, unit);
    }
}

// Draws the object first and then its children in order, so children cover their parent and later
// siblings cover earlier ones. An inactive or destroyed object ends the whole branch.
void RenderSystem::DrawTree(Engine::GameObject& object, Context context, bool unitRoot, const CanvasUnit& unit) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
        return;
    }
    if (!unitRoot) {
        // Such a canvas has its own unit from DrawCanvases(). A disabled one has none, so its
        // content goes on being drawn with this tree.
        if (auto* canvas = object.GetComponent<Engine::Canvas>();
            canvas && canvas->IsEnabled() && canvas->OverrideSorting()) {
            return;
        }
        for (auto* group : object.GetComponents<Engine::CanvasGroup>()) {
            if (group->IsEnabled()) {
                // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores
                // its parents starts over with its own value, here 0.5.
                context.alpha = group->IgnoreParentGroups() ? group->Alpha() : context.alpha * group->Alpha();
            }
        }
    }
    // Has to come before the mask narrows the clip, since a mask applies to the children and not
    // to the object's own graphics.
    DrawGraphics(object, context, unit);

    auto* rect = object.GetRectTransform();
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->IsEnabled() && rect) {
        const Rect bounds = unit.ScreenBounds(*rect, mask->Padding);
        context.clip = context.clip ? Intersect(*context.clip, bounds) : bounds;
    }
    auto& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        DrawTree(transform.GetChild(i).GetGameObject(), context, false, unit);
    }
}

namespace {

// Everything the draw functions below need for one graphic. Renderer and sprite are references, so
// whoever builds it must keep the sprite alive until drawing is done.
struct GraphicDraw {
    IRenderer& renderer;
    ScreenMap map;
    Color tint;
    std::optional<Rect> clip;
    SortKey sort;
    const Sprite& sprite;

    // A quad over local [x0, x1] x [y0, y1] showing texture coordinates uv.
    void Quad(float x0, float y0, float x1, float y1, const UvRect& uv) const {
        // Drops empty pieces, which sliced sprites with a missing border or no room for a middle
        // produce regularly.
        if (x1 <= x0 || y1 <= y0) {
            return;
        }
        QuadDraw quad;
        quad.SourceTexture = sprite.SourceTexture;
        quad.Name = sprite.Name;
        quad.Corners = {map(x0, y0), map(x0, y1), map(x1, y1), map(x1, y0)};
        quad.UvMin = {uv.u0, uv.vTop};
        quad.UvMax = {uv.u1, uv.vBottom};
        quad.Tint = tint;
        quad.Clip = clip;
        quad.Sort = sort;
        // Only quads wholly outside the clip are skipped here, judged by their bounding box; one
        // that is partly inside goes to the renderer with the clip attached.
        if (Visible(BoundsOf({quad.Corners[0], quad.Corners[1], quad.Corners[2], quad.Corners[3]}), clip)) {
            renderer.DrawQuad(quad);
        }
    }
};

void DrawSimple(const GraphicDraw& draw, Rect r, bool preserveAspect) {
    const Rect region = RegionOf(draw.sprite);
    // Shrinks the longer side and centres the result. A square sprite in a 200 x 100 rectangle
    // starting at x 0 has width 100 * 1 = 100 and covers x 50 to 150. The height tests keep both
    // divisions defined.
    if (preserveAspect && region.height > 0.f && r.height > 0.f) {
        const float spriteAspect = region.width / region.height;
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r = Rect(r.Center().x - w / 2.f, r.YMin(), w, r.height);
        } else {
            const float h = r.width / spriteAspect;
            r = Rect(r.XMin(), r.Center().y - h / 2.f, r.width, h);
        }
    }
    draw.Quad(r.XMin(), r.YMin(), r.XMax(), r.YMax(), UvOf(draw.sprite));
}

void DrawSliced(const GraphicDraw& draw, const Rect& r, float multiplier) {
    const Sprite& sprite = draw.sprite;
    if (sprite.BorderLeft <= 0.f && sprite.BorderRight <= 0.f && sprite.BorderTop <= 0.f &&
        sprite.BorderBottom <= 0.f) {
        DrawSimple(draw, r, false);
        return;
    }
    // Borders are sprite pixels; a canvas unit shows one pixel of a sprite at 100 pixels per unit.
    const float ppu = sprite.PixelsPerUnit > 0.f ? sprite.PixelsPerUnit : 100.f;
    // At 100 pixels per unit and multiplier 1 a border pixel is one canvas unit. At 200 pixels per
    // unit the factor is 0.5, so a border of 20 pixels is 10 units wide.
    const float unitsPerPixel = 100.f / (ppu * (multiplier > 0.f ? multiplier : 1.f));
    float left = sprite.BorderLeft * unitsPerPixel;
    float right = sprite.BorderRight * unitsPerPixel;
    float bottom = sprite.BorderBottom * unitsPerPixel;
    float top = sprite.BorderTop * unitsPerPixel;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (left + right > r.width && left + right > 0.f) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const UvRect uv = UvOf(sprite);
    const auto tw = static_cast<float>(sprite.SourceTexture->Width);
    const auto th = static_cast<float>(sprite.SourceTexture->Height);
    const float xs[4] = {r.XMin(), r.XMin() + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + bottom, r.YMax() - top, r.YMax()};
    // Texture cuts use the unscaled border pixels, so shrunken borders show their whole art
    // squeezed rather than cropped.
    const float us[4] = {uv.u0, uv.u0 + sprite.BorderLeft / tw, uv.u1 - sprite.BorderRight / tw, uv.u1};
    // Listed from bottom to top to match ys: local y grows upwards while v grows downwards. That
    // is why a cell takes vs[row + 1] as its top.
    const float vs[4] = {uv.vBottom, uv.vBottom - sprite.BorderBottom / th, uv.vTop + sprite.BorderTop / th, uv.vTop};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            draw.Quad(xs[column], ys[row], xs[column + 1], ys[row + 1],
                      UvRect{us[column], vs[row + 1], us[column + 1], vs[row]});
        }
    }
}

// Cuts rectangle and texture coordinates by the same share, so the sprite is uncovered rather than
// squeezed. A width of 200 at 0.25 from the left shows x 0 to 50 with the first quarter of the
// texture. Origin 1 fills from the right or the top, other values from the left or the bottom; the
// caller has clamped the amount.
void DrawLinearFill(const GraphicDraw& draw, const Rect& r, bool horizontal, int origin, float amount) {
    UvRect uv = UvOf(draw.sprite);
    float x0 = r.XMin(), x1 = r.XMax(), y0 = r.YMin(), y1 = r.YMax();
    if (horizontal) {
        if (origin == 1) {
            x0 = x1 - r.width * amount;
            uv.u0 = uv.u1 - (uv.u1 - uv.u0) * amount;
        } else {
            x1 = x0 + r.width * amount;
            uv.u1 = uv.u0 + (uv.u1 - uv.u0) * amount;
        }
    } else {
        if (origin == 1) {
            y0 = y1 - r.height * amount;
            uv.vBottom = uv.vTop + (uv.vBottom - uv.vTop) * amount;
        } else {
            y1 = y0 + r.height * amount;
            uv.vTop = uv.vBottom - (uv.vBottom - uv.vTop) * amount;
        }
    }
    draw.Quad(x0, y0, x1, y1, uv);
}

// Builds a fan of triangles around the centre whose outer points lie on the rectangle's edge. A
// full amount is drawn as a plain quad.
void DrawRadialFill(const GraphicDraw& draw, const Rect& r, int origin, bool clockwise, float amount) {
    if (amount >= 1.f) {
        DrawSimple(draw, r, false);
        return;
    }
    // Degrees counted counter-clockwise from the right: origin 0 starts at the top, 1 at the
    // right, 2 at the bottom, 3 at the left. Values outside that range are clamped.
    static constexpr float startAngles[4] = {90.f, 0.f, -90.f, 180.f};
    const float start = startAngles[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.f;
    const float direction = clockwise ? -1.f : 1.f;
    const Vector2 centre = r.Center();
    const float hw = r.width / 2.f;
    const float hh = r.height / 2.f;

    // Angles from the start, in the fill's direction: the two ends and every corner between them, so the
    // fan follows the rectangle exactly.
    std::vector<float> steps = {0.f, sweep};
    for (const Vector2 corner : {Vector2{hw, hh}, Vector2{-hw, hh}, Vector2{-hw, -hh}, Vector2{hw, -hh}}) {
        const float angle = std::atan2(corner.y, corner.x) * Engine::Mathf::Rad2Deg;
        // Adding 720 keeps the value positive, as fmod() would keep a minus sign. For a square
        // filled clockwise from the top to 0.5 the corners lie at 45, 315, 225 and 135, so 45 and
        // 135 fall inside the sweep of 180 and the steps become 0, 45, 135, 180.
        float d = std::fmod((angle - start) * direction + 720.f, 360.f);
        if (d > 0.f && d < sweep) {
            steps.push_back(d);
        }
    }
    // The corners were tested in a fixed order, but the fan needs its points in the order of the
    // sweep.
    std::sort(steps.begin(), steps.end());

    const UvRect uv = UvOf(draw.sprite);
    auto vertexAt = [&](Vector2 local) {
        const Vector2 n = r.PointToNormalized(local);
        return MeshVertex{
            draw.map(local.x, local.y),
            {Engine::Mathf::LerpUnclamped(uv.u0, uv.u1, n.x), Engine::Mathf::LerpUnclamped(uv.vBottom, uv.vTop, n.y)},
            draw.tint};
    };
    MeshDraw mesh;
    mesh.SourceTexture = draw.sprite.SourceTexture;
    mesh.Name = draw.sprite.Name;
    mesh.Clip = draw.clip;
    mesh.Sort = draw.sort;
    mesh.Vertices.push_back(vertexAt(centre));
    std::vector<Vector2> screenPoints = {mesh.Vertices.back().Position};
    for (const float step : steps) {
        const float rad = (start + direction * step) * Engine::Mathf::Deg2Rad;
        const Vector2 dir{std::cos(rad), std::sin(rad)};
        // Distances along the ray to the vertical and to the horizontal edge; the shorter one is
        // where it leaves the rectangle. The huge value stands in for a ray parallel to an edge,
        // where the division would blow up.
        const float tx = std::fabs(dir.x) > 1e-6f ? hw / std::fabs(dir.x) : 1e30f;
        const float ty = std::fabs(dir.y) > 1e-6f ? hh / std::fabs(dir.y) : 1e30f;
        mesh.Vertices.push_back(vertexAt(centre + dir * std::min(tx, ty)));
        screenPoints.push_back(mesh.Vertices.back().Position);
    }
    // Vertex 0 is the centre and is shared by each triangle; four steps give 0 1 2, 0 2 3 and 0 3
    // 4.
    for (int i = 1; i + 1 < static_cast<int>(mesh.Vertices.size()); ++i) {
        mesh.Indices.insert(mesh.Indices.end(), {0, i, i + 1});
    }
    Vector2 min = screenPoints.front(), max = screenPoints.front();
    for (const auto& p : screenPoints) {
        min = Vector2::Min(min, p);
        max = Vector2::Max(max, p);
    }
    if (Visible(Rect::MinMax(min.x, min.y, max.x, max.y), draw.clip)) {
        draw.renderer.DrawMesh(mesh);
    }
}

} // namespace

// Turns the enabled graphics on one object into draw calls, in component order. Images go by their
// type, text goes through the layout cache, and other graphics are drawn as the plain sprite they
// supply.
void RenderSystem::DrawGraphics(Engine::GameObject& object, const Context& context, const CanvasUnit& unit) {
    auto* rect = object.GetRectTransform();
    if (!rect) {
        return;
    }
    for (auto* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsEnabled()) {
            continue;
        }
        const Color color = graphic->DrawColor();
        Color tint = color;
        tint.a *= context.alpha;
        // A fully transparent graphic is skipped altogether, so a text faded out to 0 gets no link
        // regions either.
        if (tint.a <= 0.f) {
            continue;
        }
        const ScreenMap map = unit.MapOf(*rect);
        const Rect local = rect->GetRect();

        if (auto* image = dynamic_cast<Image*>(graphic)) {
            if (!HasPixels(image->Sprite.get())) {
                continue;
            }
            const GraphicDraw draw{_renderer, map, tint, context.clip, unit.sort, *image->Sprite};
            const float amount = Engine::Mathf::Clamp01(image->FillAmount);
            switch (image->Type) {
            case ImageType::Simple:
                DrawSimple(draw, local, image->PreserveAspect);
                break;
            case ImageType::Sliced:
                DrawSliced(draw, local, image->PixelsPerUnitMultiplier);
                break;
            case ImageType::Filled:
                if (amount <= 0.f) {
                    break;
                }
                if (image->Fill == FillMethod::Radial360) {
                    DrawRadialFill(draw, local, image->FillOrigin, image->FillClockwise, amount);
                } else {
                    DrawLinearFill(draw, local, image->Fill == FillMethod::Horizontal, image->FillOrigin, amount);
                }
                break;
            }
            continue;
        }

        auto* text = dynamic_cast<Text*>(graphic);
        if (!text) {
            if (auto sprite = graphic->DrawSprite(); HasPixels(sprite.get())) {
                DrawSimple(GraphicDraw{_renderer, map, tint, context.clip, unit.sort, *sprite}, local, false);
            }
            continue;
        }
        if (text->Value.empty()) {
            continue;
        }
        TextLayoutSettings settings;
        // Layout works in screen pixels: a 200 x 50 rectangle at scale 2 is laid out in 400 x 100.
        // The font follows the vertical scale.
        settings.Width = local.width * map.ScaleX();
        settings.Height = local.height * map.ScaleY();
        settings.Alignment = text->Alignment;
        settings.WordWrap = text->WordWrap;
        settings.Scale = map.ScaleY();
        const auto& layout = LaidOut(*text, settings);
        // Text is laid out upright from the screen position of the rectangle's top-left corner.
        const Vector2 topLeft = map(local.XMin(), local.YMax());
        // Kept apart from the run colours because LaidOut() works with an opaque colour; the alpha
        // is multiplied back in for each run below.
        const float alpha = color.a * context.alpha;
        bool hasLinks = false;
        for (const auto& run : layout.Runs) {
            // Run boxes count down from the top, the screen counts up. With the top at 500, a box
            // at y 20 of height 30 covers 450 to 480.
            const Rect box(topLeft.x + run.Box.x, topLeft.y - run.Box.y - run.Box.height, run.Box.width,
                           run.Box.height);
            if (!run.Style.Link.empty()) {
                // Neighbouring runs of the same link on one line grow the last region, for example
                // where only the style changes. A link that wraps starts a second region. This
                // happens before the clip test, so runs hidden by a mask have regions too.
                auto& regions = text->LinkRegions;
                if (!regions.empty() && regions.back().Id == run.Style.Link &&
                    Engine::Mathf::Approximately(regions.back().Bounds.XMax(), box.x, 0.01f) &&
                    Engine::Mathf::Approximately(regions.back().Bounds.YMin(), box.YMin(), 0.01f)) {
                    regions.back().Bounds.width += box.width;
                } else {
                    regions.push_back(TextLinkRegion{run.Style.Link, box});
                }
                hasLinks = true;
            }
            if (!Visible(box, context.clip)) {
                continue;
            }
            if (run.IsSprite) {
                auto sprite = _spriteResolver ? _spriteResolver(run.Text) : nullptr;
                if (!HasPixels(sprite.get())) {
                    continue;
                }
                // The box is already in screen pixels, so the map only moves the origin and has
                // unit axes. The sprite keeps its own colours and takes over just the alpha.
                const ScreenMap boxMap{{box.x, box.y}, {1.f, 0.f}, {0.f, 1.f}};
                const GraphicDraw draw{_renderer,    boxMap,    Color(1.f, 1.f, 1.f, alpha),
                                       context.clip, unit.sort, *sprite};
                DrawSimple(draw, Rect(0.f, 0.f, box.width, box.height), true);
                continue;
            }
            // Runs that are empty or hold nothing but spaces need no draw call; their link region
            // has been recorded above.
            if (run.Text.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            TextDraw draw;
            draw.Utf8 = run.Text;
            draw.TopLeft = {box.x, box.YMax()};
            draw.PixelSize = run.PixelSize;
            draw.Bold = run.Style.Bold;
            draw.Tint = run.Style.Tint.WithAlpha(run.Style.Tint.a * alpha);
            draw.Clip = context.clip;
            draw.Sort = unit.sort;
            if (draw.Tint.a > 0.f) {
                _renderer.DrawText(draw);
            }
        }
        // Remembered once per text, so that the next RenderFrame() can clear its regions.
        if (hasLinks) {
            _linkedTexts.emplace_back(text);
        }
    }
}

// Returns the cached layout if everything it depends on is unchanged, otherwise lays the text out
// anew. An input that affects layout has to appear both in the comparison and in the values stored
// below, or stale layouts would be shown.
const TextLayoutResult& RenderSystem::LaidOut(Text& text, const TextLayoutSettings& settings) {
    auto& entry = _textLayouts[&text];
    // Stamped before the comparison, so a reused layout also survives the purge at the end of the
    // frame.
    entry.drawnInFrame = _frame;
    // Alpha is taken out of the cached colour so that fading a text doesn't force a new layout in
    // every frame.
    const Color color = text.DrawColor().WithAlpha(1.f);
    const std::uint64_t metrics = _renderer.MetricsVersion();
    // The address alone isn't enough as a key: a new text may be created where a destroyed one
    // was, and the handle tells them apart. The metrics version makes layouts expire when the
    // renderer's text measurements change.
    if (entry.text.Get() == &text && entry.value == text.Value && entry.fontSize == text.FontSize &&
        entry.bold == text.Bold && entry.richText == text.RichText && entry.color == color &&
        entry.settings == settings && entry.metrics == metrics) {
        return entry.layout;
    }
    RichTextStyle base;
    base.Tint = color;
    base.Size = text.FontSize;
    base.Bold = text.Bold;
    std::vector<RichTextSpan> spans;
    if (text.RichText) {
        spans = ParseRichText(text.Value, base);
    } else {
        // With rich text off the value becomes a single span, so markup characters appear as they
        // are written.
        spans.push_back(RichTextSpan{text.Value, base, false});
    }
    entry.text = &text;
    entry.value = text.Value;
    entry.fontSize = text.FontSize;
    entry.bold = text.Bold;
    entry.richText = text.RichText;
    entry.color = color;
    entry.settings = settings;
    entry.metrics = metrics;
    entry.layout = LayoutText(spans, settings, _renderer);
    return entry.layout;
}

} // namespace Platform::Render
