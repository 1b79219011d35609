#pragma once

#include "platform/core/Subscription.h"
#include "platform/engine/Ref.h"
#include "platform/render/IRenderer.h"
#include "platform/render/TextLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Engine {
class GameObject;
} // namespace Platform::Engine

namespace Platform::Render {

class Text;

// Draws the loaded scenes of the current Engine in its render phase:
//   1. world sprites (SpriteRenderer and any other IWorldSprite) through the main camera, sorted by sorting
//      layer, order in the layer, then hierarchy (those under a SortingGroup sort as one unit at the group's
//      layer and order);
//   2. canvases, each root canvas and each nested canvas that overrides sorting as one unit: camera and
//      world canvases first, then overlay canvases, each group by layer and order. Inside a canvas,
//      objects draw in hierarchy order (later siblings on top), CanvasGroup alphas multiply down, RectMask
//      clips what is below it, and inactive objects, disabled graphics and graphics with nothing to show
//      are skipped. Graphics other than Image and Text draw their DrawSprite() over their rectangle.
//      Text is laid out upright from its rectangle's top-left corner (a rotated label stays level), and
//      laid out again only when something it depends on changed: its text, size, boldness, colour,
//      alignment, wrapping, rich-text flag, the size or scale of its box, or the renderer's measurements.
// Destroy it before the engine it was created for.
class RenderSystem {
public:
    using SpriteResolver = std::function<std::shared_ptr<const Sprite>(std::string_view name)>;

    // Hooks into the render phase of Engine::Current() (InvalidOperationException without one).
    explicit RenderSystem(IRenderer& renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Draws one frame now; the render phase calls it.
    void RenderFrame();

    // Sorting layers back to front. A name not in the list sorts as "Default" does (first when the list
    // has no "Default"). Starts as {"Default"}.
    void SetSortingLayers(std::vector<std::string> names);
    int SortingLayerIndex(std::string_view name) const;

    // Finds the sprites of <sprite name="..."> tags; without one, or when it returns null, the sprite's
    // place stays empty.
    void SetSpriteResolver(SpriteResolver resolver) { _spriteResolver = std::move(resolver); }
    // Drawn behind everything when there is no camera.
    void SetClearColor(Engine::Color color) noexcept { _clearColor = color; }
    // Turns drawing off and on without unhooking (a paused window).
    void SetEnabled(bool enabled) noexcept { _enabled = enabled; }

    IRenderer& Renderer() const noexcept { return _renderer; }
    // Layouts kept for the texts drawn in the last frame.
    std::size_t CachedTextLayoutCount() const noexcept { return _textLayouts.size(); }

private:
    struct Context;
    struct CanvasUnit;

    void DrawWorldSprites();
    void DrawCanvases();
    void DrawTree(Engine::GameObject& object, Context context, bool unitRoot, const CanvasUnit& unit);
    void DrawGraphics(Engine::GameObject& object, const Context& context, const CanvasUnit& unit);
    const TextLayoutResult& LaidOut(Text& text, const TextLayoutSettings& settings);

    // A text's layout and what it was made from.
    struct CachedTextLayout {
        // Reads empty once the text is destroyed, so a new text at the same address is not taken for it.
        Engine::Ref<Text> text;
        std::string value;
        float fontSize = 0.f;
        bool bold = false;
        bool richText = false;
        Engine::Color color;
        TextLayoutSettings settings;
        std::uint64_t metrics = 0;
        TextLayoutResult layout;
        std::uint64_t drawnInFrame = 0;
    };

    IRenderer& _renderer;
    Core::Subscription _hook;
    std::vector<std::string> _sortingLayers{"Default"};
    SpriteResolver _spriteResolver;
    Engine::Color _clearColor = Engine::Color::Black();
    bool _enabled = true;
    // Texts given link regions last frame, cleared before the next one.
    std::vector<Engine::Ref<Text>> _linkedTexts;
    // Layouts of the texts drawn, dropped after a frame that does not draw them.
    std::unordered_map<const Text*, CachedTextLayout> _textLayouts;
    std::uint64_t _frame = 0;
};

} // namespace Platform::Render
