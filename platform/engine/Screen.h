#pragma once

namespace Platform::Engine {

// The display the game draws to, in pixels. The window layer sets it; every new Engine starts from the
// portrait phone defaults, so tests never see a size left by an earlier test.
class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;
    static constexpr float DefaultDpi = 440.f;

    static int Width() noexcept;
    static int Height() noexcept;
    static float Dpi() noexcept;
    // Both sides must be positive (ArgumentOutOfRangeException).
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void ResetToDefaults() noexcept;
};

} // namespace Platform::Engine
