#pragma once

#include "platform/engine/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

typedef union SDL_Event SDL_Event;
struct SDL_Window;

namespace Platform::Engine {
class Engine;
} // namespace Platform::Engine

namespace Platform::Render {

class RenderSystem;
class SdlRenderer;

struct GameWindowOptions {
    std::string Title = "Fablegrove";
    // The screen size the game lays out against (Screen::SetResolution).
    int ScreenWidth = 1080;
    int ScreenHeight = 1920;
    // Window size as a share of the screen size; 0 fits the window to the display (1 without one).
    float WindowScale = 0.f;
    // The window's size in pixels when both are positive, in place of WindowScale. The screen keeps its
    // size and is drawn as large as the window holds, centred, with bars beside or above it.
    int WindowWidth = 0;
    int WindowHeight = 0;
    // SDL's software renderer; always used with the dummy video driver (SDL_VIDEODRIVER=dummy).
    bool SoftwareRenderer = false;
    bool VSync = true;
    // Longest frame time handed to the engine, so a stall does not become one huge step.
    double MaxFrameSeconds = 0.1;
    // The debug panel (F1 or `): shows the options of the DebugPanel registry when there is one.
    bool DebugPanel = true;
};

struct RunOptions {
    // Frames to run; 0 runs until the window closes or Application::Quit is called.
    int Frames = 0;
    // Written after the last frame when not empty (needs Frames > 0).
    std::string ScreenshotPath;
    // Step every frame by this much instead of the measured time (runs that must repeat exactly).
    double FixedDeltaSeconds = 0.0;
};

// A pointer in screen space (pixels, origin bottom-left), what the UI's event system takes.
struct PointerEvent {
    enum class Kind { Down, Up, Move, Scroll };
    Kind Type = Kind::Move;
    // -1 for the mouse, else the finger's index.
    int PointerId = -1;
    // 1 left, 2 middle, 3 right; 0 for moves and fingers.
    int Button = 0;
    Engine::Vector2 Position;
    // Scroll only: wheel steps, y positive away from the user.
    Engine::Vector2 Delta;
};

// The game's window: creates SDL's window and renderer, owns the render system hooked into the engine,
// turns SDL events into pointer events and application pause/focus, and runs the frame loop. Works with
// no display under SDL_VIDEODRIVER=dummy. Create it after the engine and destroy it before.
class GameWindow {
public:
    // Throws std::runtime_error when SDL cannot open the window.
    GameWindow(Engine::Engine& engine, GameWindowOptions options = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Every SDL event first goes here (text input, keys); then pointer events go to the pointer handler
    // unless the debug panel took them.
    void SetEventHandler(std::function<void(const SDL_Event&)> handler);
    void SetPointerHandler(std::function<void(const PointerEvent&)> handler);

    // Handles pending events; false once the window was closed or Application::Quit was called.
    bool PumpEvents();
    // One frame: steps the engine by `deltaSeconds` (which draws it), draws the debug panel, writes a
    // screenshot when `screenshotPath` is not empty, and shows the frame. False when the screenshot failed.
    bool RunFrame(double deltaSeconds, const std::string& screenshotPath = {});
    // The loop: events, measured (clamped) frame time, and frames never faster than the display's refresh
    // rate (60 when SDL does not know it) or Application::TargetFrameRate when that is lower, whether or
    // not vertical sync holds the loop (a headless run of a number of frames is not paced). Returns 0, or 1
    // when the screenshot could not be written.
    int Run(const RunOptions& options = {});

    RenderSystem& Rendering() noexcept;
    SdlRenderer& Renderer() noexcept;
    SDL_Window* NativeWindow() const noexcept;
    bool IsHeadless() const noexcept;
    void SetDebugPanelVisible(bool visible);
    bool IsDebugPanelVisible() const noexcept;
    // Where the debug panel was last drawn, in window pixels (origin top-left); none before that.
    std::optional<Engine::Rect> DebugPanelBounds() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Platform::Render
