#pragma once

#include <memory>
#include <string_view>

namespace Platform::Engine::Gui {

// The immediate-mode GUI: components draw from OnGUI with the calls below, once per pass, and act at once
// on what they answer. Whoever draws the GUI (the debug overlay) sets a backend for the pass; outside a
// pass nothing is drawn and no button is ever pressed.
class IBackend {
public:
    virtual ~IBackend() = default;
    // An area in screen pixels (origin top left) that the following controls are laid out in.
    virtual void BeginArea(int x, int y, int width, int height) = 0;
    virtual void EndArea() = 0;
    // Draws a button with the default layout; true when it was pressed in this pass.
    virtual bool Button(std::string_view text) = 0;
};

void BeginArea(int x, int y, int width, int height);
void EndArea();
bool Button(std::string_view text);

// True while a backend is set.
bool InPass() noexcept;

// Sets the backend for one GUI pass and runs every component's OnGUI; the backend is removed afterwards,
// also when a call throws.
void RunPass(IBackend& backend);

} // namespace Platform::Engine::Gui
