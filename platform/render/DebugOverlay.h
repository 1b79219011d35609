#pragma once

#include <memory>

typedef union SDL_Event SDL_Event;
struct SDL_Renderer;
struct SDL_Window;

namespace Platform::Render {

// The on-screen debug panel: the options of the DebugPanel registry drawn with ImGui, one collapsing
// header per category, straight onto the window's SDL renderer. Hidden until toggled (F1 or `).
class DebugOverlay {
public:
    DebugOverlay(SDL_Window* window, SDL_Renderer* renderer);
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

private:
    struct State;
    std::unique_ptr<State> _state;
    bool _visible = false;
};

} // namespace Platform::Render
