/*
 * Keeps one process-wide width, height and density behind static accessors; the setters check
 * their input before writing, so a rejected call leaves the old values in place.
 */
#include "platform/engine/Screen.h"

#include "platform/core/Exceptions.h"

namespace Platform::Engine {

namespace {
struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = Screen::DefaultDpi;
};

ScreenState& State() noexcept {
    static ScreenState state;
    return state;
}
} // namespace

int Screen::Width() noexcept {
    return State().width;
}
int Screen::Height() noexcept {
    return State().height;
}
float Screen::Dpi() noexcept {
    return State().dpi;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw Core::ArgumentOutOfRangeException("width/height", "The screen size must be positive");
    }
    State().width = width;
    State().height = height;
}

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN is rejected too: a plain test for zero or less
    // would be false for it.
    if (!(dpi > 0.f)) {
        throw Core::ArgumentOutOfRangeException("dpi", "The screen density must be positive");
    }
    State().dpi = dpi;
}

void Screen::ResetToDefaults() noexcept {
    State() = ScreenState{};
}

} // namespace Platform::Engine
