#pragma once

#include "platform/engine/Math.h"

#include <string>

namespace Platform::Render {
class Graphic;
}

namespace Quillmoor::Fablegrove::Common {

class GraphicExtensions {
public:
    // Replaces the alpha of the graphic's colour; nothing without a graphic.
    static void SetAlpha(Platform::Render::Graphic* graphic, float alpha);
    // Puts `material` on the graphic ("" is its default material), then cross-fades its colour, alpha
    // included, to `targetColor` over `duration` seconds of unscaled time. One cross-fade runs per graphic:
    // a new one replaces the running one, and a duration of 0 or less sets the colour at once.
    static void StartColorTween(Platform::Render::Graphic* graphic, Platform::Engine::Color targetColor,
                                const std::string& material, float duration);

    // The id of the cross-fade tweens, for code that must tell them from other tweens of a graphic.
    static constexpr const char* ColorTweenId = "GraphicColorTween";
};

} // namespace Quillmoor::Fablegrove::Common
