#pragma once

#include "platform/engine/Math.h"

#include <memory>
#include <optional>

typedef union SDL_Event SDL_Event;
struct SDL_Window;

namespace Platform::Render {

class SdlRenderer;

// The on-screen debug panel: the options of the DebugPanel registry drawn with ImGui, one collapsing
// header per category, straight onto the window's SDL renderer. Hidden until toggled (F1 or `). The panel
// is kept inside the window whatever its size; the components' immediate GUI is placed on the game's
// screen as the renderer fits it into the window.
class DebugOverlay {
public:
    DebugOverlay(SDL_Window* window, SdlRenderer& renderer);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // True when the panel used the event (the toggle key, or input over the visible panel), so the game
    // should not see it.
    bool ProcessEvent(const SDL_Event& event);
    // Draws the panel over the frame when visible.
    void Render();

    bool IsVisible() const noexcept { return _visible; }
    void SetVisible(bool visible) noexcept { _visible = visible; }
    // Where the panel was last drawn, in window points (origin top-left); none before it was drawn.
    std::optional<Engine::Rect> PanelBounds() const;

private:
    struct State;
    std::unique_ptr<State> _state;
    bool _visible = false;
};

} // namespace Platform::Render
