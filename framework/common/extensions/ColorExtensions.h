#pragma once

#include "platform/engine/Math.h"

namespace Quillmoor::Fablegrove::Common {

class ColorExtensions {
public:
    // The same colour with its alpha replaced.
    static Platform::Engine::Color WithA(Platform::Engine::Color color, float alpha) noexcept {
        color.a = alpha;
        return color;
    }
};

} // namespace Quillmoor::Fablegrove::Common
