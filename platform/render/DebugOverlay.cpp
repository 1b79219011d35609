/*
 * Draws a debug panel and the components' immediate GUI with ImGui on top of an SDL-rendered
 * frame. ProcessEvent feeds SDL input to ImGui while the overlay is visible and tells the caller
 * whether ImGui claimed it. Render builds one ImGui frame, panel first and component areas second,
 * and hands the resulting draw lists to a small SDL renderer backend. The ImGui context, the font
 * texture and the panel's last bounds live in State. Both entry points make that context current
 * before they use ImGui, and teardown has to run while it still exists.
 */
#include "platform/render/DebugOverlay.h"

#include "platform/core/Console.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/engine/ImmediateGui.h"
#include "platform/engine/Screen.h"
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <exception>
#include <imgui.h>
#include <algorithm>
#include <imgui_stdlib.h>
#include <string>
#include <variant>

namespace Platform::Render {

namespace {

// ImGui's draw lists through SDL_RenderGeometryRaw: the render half of the backend, which Debian's ImGui
// does not ship for SDL_Renderer.
class ImGuiSdlRendererBackend {
public:
    explicit ImGuiSdlRendererBackend(SDL_Renderer* renderer) : _renderer(renderer) {
        ImGuiIO& io = ImGui::GetIO();
        io.BackendRendererName = "fablegrove_sdl_renderer";
        // Promises ImGui that Draw honours each command's VtxOffset, which lets one list hold more
        // vertices than a 16-bit index can reach. Draw must keep adding that offset as long as
        // this flag is set.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Builds the font atlas if it is not built yet; the pixels stay owned by ImGui and are
        // only copied into the texture.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        _fontTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (_fontTexture) {
            // The pitch is in bytes, four per RGBA pixel: an atlas 512 pixels wide has rows of
            // 2048 bytes.
            SDL_UpdateTexture(_fontTexture, nullptr, pixels, width * 4);
            SDL_SetTextureBlendMode(_fontTexture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(_fontTexture, SDL_ScaleModeLinear);
        }
        // ImGui passes this id back in the draw commands that use the font, where Draw casts it to
        // an SDL_Texture again.
        io.Fonts->SetTexID(static_cast<ImTextureID>(_fontTexture));
    }

    // Needs a current ImGui context, because it takes the texture id back out of the atlas before
    // destroying the texture. ~State therefore resets the backend before it destroys the context.
    ~ImGuiSdlRendererBackend() {
        ImGui::GetIO().Fonts->SetTexID(nullptr);
        ImGui::GetIO().BackendRendererName = nullptr;
        if (_fontTexture) {
            SDL_DestroyTexture(_fontTexture);
        }
    }

    ImGuiSdlRendererBackend(const ImGuiSdlRendererBackend&) = delete;
    ImGuiSdlRendererBackend& operator=(const ImGuiSdlRendererBackend&) = delete;

    // Replays ImGui's command lists in order, so later windows cover earlier ones. Vertices and
    // clip rectangles arrive in points, and the render scale turns them into pixels: with a
    // framebuffer scale of 2, point (100, 50) lands on pixel (200, 100). The caller's scale is put
    // back at the end, and clipping is switched off.
    void Draw(ImDrawData* data) {
        if (!data || data->CmdListsCount == 0) {
            return;
        }
        // The window may have more pixels than points (high density displays).
        const ImVec2 scale = data->FramebufferScale;
        float oldScaleX = 1.f;
        float oldScaleY = 1.f;
        SDL_RenderGetScale(_renderer, &oldScaleX, &oldScaleY);
        SDL_RenderSetScale(_renderer, scale.x, scale.y);
        const ImVec2 origin = data->DisplayPos;
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList* list = data->CmdLists[n];
            const ImDrawVert* vertices = list->VtxBuffer.Data;
            const ImDrawIdx* indices = list->IdxBuffer.Data;
            for (int c = 0; c < list->CmdBuffer.Size; ++c) {
                const ImDrawCmd& command = list->CmdBuffer[c];
                if (command.UserCallback) {
                    // ImDrawCallback_ResetRenderState is a marker value and not a real function,
                    // so it must not be called.
                    if (command.UserCallback != ImDrawCallback_ResetRenderState) {
                        command.UserCallback(list, &command);
                    }
                    continue;
                }
                // ClipRect holds two corners, not a size, in ImGui's display space. With the
                // origin at (0, 0), a ClipRect of (10, 20, 110, 70) becomes an SDL rectangle at
                // (10, 20) measuring 100 by 50.
                const ImVec2 clipMin{command.ClipRect.x - origin.x, command.ClipRect.y - origin.y};
                const ImVec2 clipMax{command.ClipRect.z - origin.x, command.ClipRect.w - origin.y};
                if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) {
                    continue;
                }
                const SDL_Rect clip{static_cast<int>(clipMin.x), static_cast<int>(clipMin.y),
                                    static_cast<int>(clipMax.x - clipMin.x), static_cast<int>(clipMax.y - clipMin.y)};
                SDL_RenderSetClipRect(_renderer, &clip);
                const ImDrawVert* first = vertices + command.VtxOffset;
                const int stride = static_cast<int>(sizeof(ImDrawVert));
                // Positions, colours and texture coordinates are interleaved in ImDrawVert, so all
                // three pointers share one stride. Indices count from VtxOffset, which is why the
                // vertex count shrinks by it: 1000 vertices with an offset of 400 leave 600.
                SDL_RenderGeometryRaw(_renderer, static_cast<SDL_Texture*>(command.GetTexID()), &first->pos.x, stride,
                                      reinterpret_cast<const SDL_Color*>(&first->col), stride, &first->uv.x, stride,
                                      list->VtxBuffer.Size - static_cast<int>(command.VtxOffset),
                                      indices + command.IdxOffset, static_cast<int>(command.ElemCount),
                                      static_cast<int>(sizeof(ImDrawIdx)));
            }
        }
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderSetScale(_renderer, oldScaleX, oldScaleY);
    }

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _fontTexture = nullptr;
};

// Key repeats are ignored, otherwise holding the key down would flip the panel on and off.
bool IsToggleKey(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
           (event.key.keysym.sym == SDLK_F1 || event.key.keysym.sym == SDLK_BACKQUOTE);
}

// Runs an option's getter or setter; a throwing option is reported, never fatal to the frame.
template <class Call>
void Guarded(const DebugPanel::OptionDefinition& option, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Core::Console::Error("Debug option '" + option.Name() + "' failed: " + error.what());
    }
}

// Draws one option as the widget for its type and writes an edit back. The value is read from the
// option again on each frame, so the panel keeps no copy that could go stale. Each return path has
// to pop the id pushed at the top.
void DrawOption(const DebugPanel::OptionDefinition& option) {
    using DebugPanel::OptionType;
    // The option's address serves as the id, so two options with the same name do not share widget
    // state.
    ImGui::PushID(&option);
    if (option.Type() == OptionType::Action) {
        if (ImGui::Button(option.Name().c_str())) {
            Guarded(option, [&] { option.Invoke(); });
        }
        ImGui::PopID();
        return;
    }
    DebugPanel::OptionValue value;
    bool readable = false;
    Guarded(option, [&] {
        // readable is set only after GetValue has returned, so a getter that throws leaves it
        // false and the failed label is shown instead of a widget.
        value = option.GetValue();
        readable = true;
    });
    if (!readable) {
        ImGui::TextDisabled("%s: (failed)", option.Name().c_str());
        ImGui::PopID();
        return;
    }
    // Read-only options still show their value, but the widget takes no input. EndDisabled below
    // must be reached on every path from here.
    ImGui::BeginDisabled(option.IsReadOnly());
    const char* label = option.Name().c_str();
    bool changed = false;
    switch (option.Type()) {
    case OptionType::Bool:
        // If the variant holds another type than the option declares, get_if gives null: no widget
        // is drawn and nothing is written back. The other cases work the same way.
        if (auto* b = std::get_if<bool>(&value)) {
            changed = ImGui::Checkbox(label, b);
        }
        break;
    case OptionType::Int:
        if (auto* i = std::get_if<int>(&value)) {
            // Typed text is reported on Enter and not on each keystroke, so the option never
            // receives a half-typed number. The step buttons change the value by 1, or by 10 with
            // Ctrl held.
            changed = ImGui::InputInt(label, i, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue);
        }
        break;
    case OptionType::Float:
        if (auto* f = std::get_if<float>(&value)) {
            // A step of 0 leaves out the plus and minus buttons.
            changed = ImGui::InputFloat(label, f, 0.f, 0.f, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue);
        }
        break;
    case OptionType::Text:
        if (auto* text = std::get_if<std::string>(&value)) {
            changed = ImGui::InputText(label, text, ImGuiInputTextFlags_EnterReturnsTrue);
        }
        break;
    case OptionType::Enum:
        if (auto* current = std::get_if<int>(&value)) {
            const auto name = option.EnumMemberName(*current);
            // A value without a matching enum member is shown as its number, so it stays visible
            // and can be changed to a known one.
            const std::string preview = name ? *name : std::to_string(*current);
            if (ImGui::BeginCombo(label, preview.c_str())) {
                for (const auto& member : option.EnumMembers()) {
                    const bool selected = member.value == *current;
                    // Picking the member that is already selected does not count as a change, so
                    // the setter is not called for it.
                    if (ImGui::Selectable(member.name.c_str(), selected) && !selected) {
                        *current = member.value;
                        changed = true;
                    }
                }
                ImGui::EndCombo();
            }
        }
        break;
    // Action options were handled before the switch; the case only completes the list of types.
    case OptionType::Action:
        break;
    }
    ImGui::EndDisabled();
    if (changed) {
        // The setter runs after the widget is finished and goes through Guarded, so a throw cannot
        // skip EndDisabled or PopID.
        Guarded(option, [&] { option.TrySetValue(value); });
    }
    ImGui::PopID();
}

constexpr float PanelMargin = 10.f;
constexpr float PanelWidth = 420.f;
constexpr float PanelHeight = 520.f;

// Keeps the panel inside the window: it opens at its usual size where that fits, may never grow past the
// window, and is moved back in when the window is smaller than where it was left.
void FitPanelIntoDisplay() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImVec2 room{std::max(display.x - 2.f * PanelMargin, 1.f), std::max(display.y - 2.f * PanelMargin, 1.f)};
    const ImVec2 size{std::min(PanelWidth, room.x), std::min(PanelHeight, room.y)};
    // FirstUseEver applies only while ImGui knows nothing of the window, so a panel the user moved
    // or resized is left as it is.
    ImGui::SetNextWindowPos(ImVec2(PanelMargin, PanelMargin), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(160.f, room.x), std::min(80.f, room.y)), room);
}

// Must run between Begin and End, as it reads and moves the current window. A panel 420 wide at x
// = 600 on a display 800 wide is moved to 380. When the panel is larger than the display the upper
// limit becomes 0, which keeps the clamp range valid and pins the panel to the top-left corner.
void KeepPanelInsideDisplay(std::optional<Engine::Rect>& bounds) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    const ImVec2 wanted{std::clamp(position.x, 0.f, std::max(display.x - size.x, 0.f)),
                        std::clamp(position.y, 0.f, std::max(display.y - size.y, 0.f))};
    if (wanted.x != position.x || wanted.y != position.y) {
        ImGui::SetWindowPos(wanted);
        position = wanted;
    }
    bounds = Engine::Rect(position.x, position.y, size.x, size.y);
}

void DrawPanel(std::optional<Engine::Rect>& bounds) {
    FitPanelIntoDisplay();
    const bool open = ImGui::Begin("Debug panel");
    // Done before the collapsed check, so the bounds are also recorded for a panel reduced to its
    // title bar.
    KeepPanelInsideDisplay(bounds);
    if (!open) {
        // ImGui wants End for each Begin, even when Begin returned false.
        ImGui::End();
        return;
    }
    auto* panel = DebugPanel::DebugPanel::Instance();
    if (!panel || panel->OptionCount() == 0) {
        ImGui::TextDisabled("No debug options registered.");
        ImGui::End();
        return;
    }
    // Options() comes sorted by category, then priority; each category opens under its own header.
    const auto options = panel->Options();
    std::size_t i = 0;
    while (i < options.size()) {
        const std::string& category = options[i]->Category();
        const bool open = ImGui::CollapsingHeader(category.empty() ? "General" : category.c_str());
        // Steps over the options of a closed category too, without drawing them. The first option
        // always matches its own category, so each outer pass moves forward and the loop ends.
        for (; i < options.size() && options[i]->Category() == category; ++i) {
            if (open) {
                DrawOption(*options[i]);
            }
        }
    }
    ImGui::End();
}

// The components' immediate GUI as small borderless ImGui windows, one per area, placed in screen pixels
// on the game's screen where the renderer shows it in the window.
class ImGuiImmediateBackend final : public Engine::Gui::IBackend {
public:
    explicit ImGuiImmediateBackend(const SdlRenderer& renderer) : _renderer(renderer) {}

    // Flips y for the renderer: on a screen 1920 high, an area at y = 100 with height 50 spans
    // screen y 1820 down to 1770. Both corners are converted, so the window's size follows the
    // scale of the game's screen.
    void BeginArea(int x, int y, int width, int height) override {
        // Areas are given from the screen's top-left corner; the renderer's screen space has y up.
        const auto screenHeight = static_cast<float>(Engine::Screen::Height());
        const ImVec2 topLeft = ToWindow(static_cast<float>(x), screenHeight - static_cast<float>(y));
        const ImVec2 bottomRight =
            ToWindow(static_cast<float>(x + width), screenHeight - static_cast<float>(y + height));
        ImGui::SetNextWindowPos(topLeft);
        ImGui::SetNextWindowSize(ImVec2(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
        // Ids are numbered in the order areas are opened, starting at 0 for each new backend. An
        // area keeps its ImGui window between frames as long as the same areas open in the same
        // order.
        const std::string id = "##gui-area-" + std::to_string(_areas++);
        ImGui::Begin(id.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBackground);
        ++_open;
    }
    void EndArea() override {
        // An EndArea without a matching BeginArea is ignored; passing it on would end a window
        // this backend did not open.
        if (_open > 0) {
            --_open;
            ImGui::End();
        }
    }
    bool Button(std::string_view text) override {
        // Controls outside any area go into ImGui's default window.
        const std::string label(text);
        return ImGui::Button(label.c_str());
    }
    // Closes areas a component left open, so the frame stays balanced.
    void Finish() {
        while (_open > 0) {
            EndArea();
        }
    }

private:
    // A screen point in window points: output pixels over the display's pixels per point.
    ImVec2 ToWindow(float screenX, float screenY) const {
        const Engine::Vector2 output = _renderer.ScreenToOutput({screenX, screenY});
        const ImVec2 perPoint = ImGui::GetIO().DisplayFramebufferScale;
        // With 2 pixels per point, output pixel 300 becomes point 150. The lower limit prevents a
        // division by zero when the display scale is zero.
        return {output.x / std::max(perPoint.x, 1e-3f), output.y / std::max(perPoint.y, 1e-3f)};
    }

    const SdlRenderer& _renderer;
    int _areas = 0;
    int _open = 0;
};

} // namespace

struct DebugOverlay::State {
    explicit State(SdlRenderer& r) : renderer(r) {}

    SdlRenderer& renderer;
    ImGuiContext* context = nullptr;
    std::optional<Engine::Rect> panelBounds;
    bool platform = false;
    std::unique_ptr<ImGuiSdlRendererBackend> backend;

    // The order matters: the backend and the SDL platform half both use the context, so they go
    // first and the context last. Left to normal member destruction, the backend would run after
    // its context was gone.
    ~State() {
        if (!context) {
            return;
        }
        ImGui::SetCurrentContext(context);
        backend.reset();
        if (platform) {
            ImGui_ImplSDL2_Shutdown();
        }
        ImGui::DestroyContext(context);
    }
};

// State is complete before the body runs, so a throw further down still cleans up through ~State.
// The context must be current before the platform and renderer halves attach to it.
DebugOverlay::DebugOverlay(SDL_Window* window, SdlRenderer& renderer) : _state(std::make_unique<State>(renderer)) {
    IMGUI_CHECKVERSION();
    _state->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_state->context);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the panel's layout is kept between runs.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    _state->platform = ImGui_ImplSDL2_InitForSDLRenderer(window);
    _state->backend = std::make_unique<ImGuiSdlRendererBackend>(renderer.NativeRenderer());
}

DebugOverlay::~DebugOverlay() = default;

// The toggle key is checked first, so it also works while the panel is hidden. Hidden, the overlay
// passes no other events to ImGui and claims none.
bool DebugOverlay::ProcessEvent(const SDL_Event& event) {
    if (IsToggleKey(event)) {
        _visible = !_visible;
        return true;
    }
    if (!_visible || !_state->platform) {
        return false;
    }
    ImGui::SetCurrentContext(_state->context);
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        // ImGui updates the capture flags in NewFrame, so the answer reflects the last drawn
        // frame. Touches are judged by the same flag as the mouse.
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        // Other events, such as window events, reach ImGui but are left for the game as well.
        return false;
    }
}

void DebugOverlay::Render() {
    if (!_visible || !_state->platform) {
        return;
    }
    ImGui::SetCurrentContext(_state->context);
    // The platform half supplies display size, time and mouse state, which ImGui::NewFrame then
    // reads, so it has to come first.
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawPanel(_state->panelBounds);
    // A fresh backend per frame restarts the area numbering. Finish must come before
    // ImGui::Render, which expects each opened window to be closed.
    ImGuiImmediateBackend gui(_state->renderer);
    Engine::Gui::RunPass(gui);
    gui.Finish();
    ImGui::Render();
    _state->backend->Draw(ImGui::GetDrawData());
}

std::optional<Engine::Rect> DebugOverlay::PanelBounds() const {
    // Hiding the panel does not clear the bounds; they stay as last drawn.
    return _state->panelBounds;
}

} // namespace Platform::Render
