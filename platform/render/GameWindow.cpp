/*
 * Opens the SDL window, routes its events and runs the frame loop that drives the engine. Run
 * calls PumpEvents and then RunFrame for each frame, and paces the loop against the display's
 * refresh rate. Each event passes the raw handler, then the debug overlay, and only then becomes a
 * pointer event or an application notification. State owns the SDL objects and records which
 * start-up steps succeeded, so a constructor that throws halfway is unwound by the same destructor
 * as a finished window.
 */
#include "platform/render/GameWindow.h"

#include "platform/core/Console.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/TextureFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace Platform::Render {

using Engine::Vector2;

namespace {
// Used for both start and stop, because SDL counts references per subsystem and the two calls have
// to match.
constexpr Uint32 Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
constexpr int DefaultPacedFrameRate = 60;

// The refresh rate of the display showing the window; 60 when SDL does not know it.
int DisplayRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    // SDL returns a negative index on failure, which the clamp below turns into the first display.
    // A refresh rate of 0 means unknown and leads to the fallback.
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return DefaultPacedFrameRate;
}
} // namespace

struct GameWindow::State {
    Engine::Engine& engine;
    GameWindowOptions options;
    bool sdl = false;
    bool image = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<RenderSystem> rendering;
    std::unique_ptr<DebugOverlay> overlay;
    bool headless = false;
    bool vsync = false;
    // Set by SDL_QUIT and not cleared again, so PumpEvents keeps returning false from then on.
    bool closed = false;
    std::function<void(const SDL_Event&)> eventHandler;
    std::function<void(const PointerEvent&)> pointerHandler;
    // SDL finger ids to small indices, handed out lowest first.
    std::map<SDL_FingerID, int> fingers;

    State(Engine::Engine& e, GameWindowOptions o) : engine(e), options(std::move(o)) {}

    // Tears down in reverse order of creation. The overlay and the render system refer to the
    // renderer, and the overlay destroys a texture made with it, so both go before it; the
    // renderer in turn goes before its window.
    ~State() {
        overlay.reset();
        rendering.reset();
        renderer.reset();
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (image) {
            IMG_Quit();
        }
        if (sdl) {
            SDL_QuitSubSystem(Subsystems);
            // SDL is shut down completely only when no other subsystem is still in use elsewhere
            // in the process.
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
                SDL_Quit();
            }
        }
    }

    // A window pixel in screen space.
    Vector2 ToScreen(float windowX, float windowY) const {
        int windowW = 1;
        int windowH = 1;
        SDL_GetWindowSize(window, &windowW, &windowH);
        // Mouse positions come in window units, which can be coarser than output pixels. A window
        // 540 wide with an output of 1080 gives a factor of 2, so x = 100 becomes output pixel
        // 200. The lower limit of 1 avoids dividing by zero.
        const float sx = static_cast<float>(renderer->OutputWidth()) / static_cast<float>(std::max(windowW, 1));
        const float sy = static_cast<float>(renderer->OutputHeight()) / static_cast<float>(std::max(windowH, 1));
        return renderer->OutputToScreen({windowX * sx, windowY * sy});
    }

    // Looks up the index of a finger and assigns one only when add is true. An unknown finger
    // otherwise gives -2, which stays distinct from the mouse's -1.
    int FingerIndex(SDL_FingerID id, bool add) {
        if (auto found = fingers.find(id); found != fingers.end()) {
            return found->second;
        }
        if (!add) {
            return -2;
        }
        int index = 0;
        // Finds the lowest index not in use: with fingers 0 and 2 down, the next one gets 1.
        // Indices stay small even though SDL's own ids may be large.
        while (std::any_of(fingers.begin(), fingers.end(), [index](const auto& f) { return f.second == index; })) {
            ++index;
        }
        fingers.emplace(id, index);
        return index;
    }

    void SendPointer(const PointerEvent& event) const {
        if (pointerHandler) {
            pointerHandler(event);
        }
    }

    // The raw handler sees each event, even those the overlay claims afterwards. The overlay does
    // not claim quit or window events, so these always reach the switch.
    void Handle(const SDL_Event& event) {
        if (eventHandler) {
            eventHandler(event);
        }
        if (overlay && overlay->ProcessEvent(event)) {
            return;
        }
        switch (event.type) {
        case SDL_QUIT:
            closed = true;
            Engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Engine::Application::NotifyFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                Engine::Application::NotifyFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                Engine::Application::NotifyPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                Engine::Application::NotifyPause(false);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The game's screen keeps its size; the renderer is given it again because the
                // window around it has changed.
                renderer->SetScreenSize(Engine::Screen::Width(), Engine::Screen::Height());
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Engine::Application::NotifyPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Engine::Application::NotifyPause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events too.
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                PointerEvent pointer;
                pointer.Type = event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
                pointer.Button = event.button.button;
                pointer.Position = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                SendPointer(pointer);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                // Type and Button keep their defaults, Move and 0.
                PointerEvent pointer;
                pointer.Position = ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                SendPointer(pointer);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                PointerEvent pointer;
                pointer.Type = PointerEvent::Kind::Scroll;
                int x = 0;
                int y = 0;
                // The position is taken from the current mouse state. The precise deltas keep the
                // fractions that smooth-scrolling devices report.
                SDL_GetMouseState(&x, &y);
                pointer.Position = ToScreen(static_cast<float>(x), static_cast<float>(y));
                pointer.Delta = {event.wheel.preciseX, event.wheel.preciseY};
                SendPointer(pointer);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool down = event.type == SDL_FINGERDOWN;
            const int index = FingerIndex(event.tfinger.fingerId, down);
            // Motion or release of a finger without a recorded press is dropped, for example when
            // the debug panel claimed the press.
            if (index < 0) {
                break;
            }
            int windowW = 1;
            int windowH = 1;
            SDL_GetWindowSize(window, &windowW, &windowH);
            PointerEvent pointer;
            pointer.Type = down ? PointerEvent::Kind::Down
                                : (event.type == SDL_FINGERUP ? PointerEvent::Kind::Up : PointerEvent::Kind::Move);
            pointer.PointerId = index;
            pointer.Position =
                ToScreen(event.tfinger.x * static_cast<float>(windowW), event.tfinger.y * static_cast<float>(windowH));
            if (event.type == SDL_FINGERUP) {
                // The index was read above, so the Up event still carries it while the number
                // becomes free for the next finger.
                fingers.erase(event.tfinger.fingerId);
            }
            SendPointer(pointer);
            break;
        }
        default:
            break;
        }
    }
};

// Each failure throws, and since _state already exists by then, ~State releases whatever was
// started.
GameWindow::GameWindow(Engine::Engine& engine, GameWindowOptions options)
    : _state(std::make_unique<State>(engine, std::move(options))) {
    auto& s = *_state;
    if (Engine::Engine::Current() != &engine) {
        throw std::runtime_error("The game window needs the current engine");
    }
    if (SDL_InitSubSystem(Subsystems) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
    }
    s.sdl = true;
    // Missing PNG support does not stop the window from opening; the flag only decides whether
    // IMG_Quit is called later.
    s.image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The dummy driver has no real display, so the steps below skip fitting to one and use the
    // software renderer without vertical sync.
    s.headless = driver && std::strcmp(driver, "dummy") == 0;

    Engine::Screen::SetResolution(s.options.ScreenWidth, s.options.ScreenHeight);
    float scale = s.options.WindowScale;
    const bool sized = s.options.WindowWidth > 0 && s.options.WindowHeight > 0;
    // An explicit window size wins over a scale, and a positive scale is used as given. Otherwise
    // the window is fitted into 90 percent of the usable display and never enlarged. A 1080 by
    // 1920 screen on a usable area of 1280 by 960 gets min(1, 0.45, 1.07) = 0.45, so the window is
    // 486 by 864.
    if (scale <= 0.f && !sized) {
        scale = 1.f;
        SDL_Rect usable;
        if (!s.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            scale = std::min({1.f, 0.9f * static_cast<float>(usable.h) / static_cast<float>(s.options.ScreenHeight),
                              0.9f * static_cast<float>(usable.w) / static_cast<float>(s.options.ScreenWidth)});
        }
    }
    const auto scaled = [scale](int side) {
        // Rounds to the nearest pixel and keeps at least 1, so a very small scale cannot ask for
        // an empty window.
        return std::max(1, static_cast<int>(static_cast<float>(side) * scale + 0.5f));
    };
    const int width = sized ? s.options.WindowWidth : scaled(s.options.ScreenWidth);
    const int height = sized ? s.options.WindowHeight : scaled(s.options.ScreenHeight);
    s.window = SDL_CreateWindow(s.options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        throw std::runtime_error(std::string("Cannot open the window: ") + SDL_GetError());
    }
    const bool software = s.options.SoftwareRenderer || s.headless;
    s.vsync = s.options.VSync && !software;
    // The renderer comes first because the render system and the overlay are both built on it.
    s.renderer = SdlRenderer::ForWindow(s.window, software, s.vsync);
    s.renderer->SetScreenSize(s.options.ScreenWidth, s.options.ScreenHeight);
    s.rendering = std::make_unique<RenderSystem>(*s.renderer);
    if (s.options.DebugPanel) {
        s.overlay = std::make_unique<DebugOverlay>(s.window, *s.renderer);
    }
}

GameWindow::~GameWindow() = default;

void GameWindow::SetEventHandler(std::function<void(const SDL_Event&)> handler) {
    _state->eventHandler = std::move(handler);
}

void GameWindow::SetPointerHandler(std::function<void(const PointerEvent&)> handler) {
    _state->pointerHandler = std::move(handler);
}

// Empties the whole queue before answering, so events behind a quit event are still delivered. The
// game can also end the loop itself through the application's quit request.
bool GameWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        _state->Handle(event);
    }
    return !_state->closed && !Engine::Application::IsQuitRequested();
}

// The order is fixed: the overlay is drawn after the engine so that it lies on top, and the
// screenshot is taken before Present, because SDL does not guarantee the back buffer's contents
// afterwards. A visible panel is therefore part of the screenshot. A failed screenshot is logged,
// and the frame is still shown.
bool GameWindow::RunFrame(double deltaSeconds, const std::string& screenshotPath) {
    auto& s = *_state;
    s.engine.Step(deltaSeconds);
    if (s.overlay) {
        s.overlay->Render();
    }
    bool ok = true;
    if (!screenshotPath.empty()) {
        std::string error;
        ok = SaveScreenshotPng(*s.renderer, screenshotPath, &error);
        if (!ok) {
            Core::Console::Error(error);
        }
    }
    s.renderer->Present();
    return ok;
}

// Repeats events, frame and wait until the frame count is reached or PumpEvents reports the end.
// The last frame returns at once, without a wait.
int GameWindow::Run(const RunOptions& options) {
    auto& s = *_state;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // Nothing has been measured before the first frame, so it gets 1/60 of a second.
    double deltaSeconds = 1.0 / DefaultPacedFrameRate;
    const int displayRate = DisplayRate(s.window);
    // When the next frame is due, in performance-counter ticks: kept on a fixed grid, so the rate holds
    // on average although each wait is whole milliseconds.
    double due = static_cast<double>(last);
    const bool wantsShot = options.Frames > 0 && !options.ScreenshotPath.empty();
    for (int frame = 0; options.Frames <= 0 || frame < options.Frames; ++frame) {
        if (!PumpEvents()) {
            break;
        }
        if (options.FixedDeltaSeconds > 0.0) {
            deltaSeconds = options.FixedDeltaSeconds;
        }
        const bool lastFrame = options.Frames > 0 && frame + 1 == options.Frames;
        // The limit also applies to a fixed step: with the default maximum of 0.1, a fixed 0.25 is
        // stepped as 0.1.
        const bool ok = RunFrame(std::clamp(deltaSeconds, 0.0, s.options.MaxFrameSeconds),
                                 lastFrame ? options.ScreenshotPath : std::string());
        if (lastFrame) {
            return ok ? 0 : 1;
        }
        // Frames are never made faster than the display shows them (nor than the target frame rate asks):
        // vertical sync is not always there to hold the loop back. A headless run of a number of frames just
        // wants its frames.
        if (!(s.headless && options.Frames > 0)) {
            const int target = Engine::Application::TargetFrameRate();
            // A target of 30 on a 60 Hz display gives 30, and a target of 120 gives 60. A target
            // of zero or less leaves the display's rate.
            const int rate = target > 0 ? std::min(target, displayRate) : displayRate;
            const double period = frequency / rate;
            // The period is added unrounded, so the rounding of single waits does not add up. At
            // 60 frames per second the period is about 16.67 ms, and waits of 16 and 17 ms even
            // out. A frame late by less than a period keeps the grid, and the next wait is
            // shorter.
            due += period;
            const auto now = static_cast<double>(SDL_GetPerformanceCounter());
            if (due > now) {
                // Converts counter ticks to milliseconds: 10,000 ticks left at 1,000,000 per
                // second is a wait of 10 ms.
                SDL_Delay(static_cast<Uint32>(std::lround((due - now) * 1000.0 / frequency)));
            } else if (now - due > period) {
                // More than a frame behind (a stall): the grid starts again from now.
                due = now;
            }
        }
        // Taken after the wait, so the next step covers the whole time from one frame to the next,
        // including the delay.
        const Uint64 now = SDL_GetPerformanceCounter();
        deltaSeconds = static_cast<double>(now - last) / frequency;
        last = now;
    }
    // Reached only when PumpEvents ended the loop, since a counted run returns from its last
    // frame. A requested screenshot was then not written, which counts as a failure.
    return wantsShot ? 1 : 0;
}

RenderSystem& GameWindow::Rendering() noexcept {
    return *_state->rendering;
}

SdlRenderer& GameWindow::Renderer() noexcept {
    return *_state->renderer;
}

SDL_Window* GameWindow::NativeWindow() const noexcept {
    return _state->window;
}

bool GameWindow::IsHeadless() const noexcept {
    return _state->headless;
}

void GameWindow::SetDebugPanelVisible(bool visible) {
    // There is no overlay when the DebugPanel option is off; the call then does nothing, and the
    // two queries below answer false and no bounds.
    if (_state->overlay) {
        _state->overlay->SetVisible(visible);
    }
}

bool GameWindow::IsDebugPanelVisible() const noexcept {
    return _state->overlay && _state->overlay->IsVisible();
}

std::optional<Engine::Rect> GameWindow::DebugPanelBounds() const {
    return _state->overlay ? _state->overlay->PanelBounds() : std::nullopt;
}

} // namespace Platform::Render
