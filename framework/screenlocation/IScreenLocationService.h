#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"

#include <string>

namespace Quillmoor::Fablegrove::ScreenLocation {

// Named screen anchors that flying effects aim at.
class IScreenLocationService {
public:
    virtual ~IScreenLocationService() = default;
    // The screen point (pixels, z the depth) of the anchor as its camera sees it (one without a camera sits on
    // a screen-space overlay, where its position is the screen point); zero when it is not set or its object
    // is gone.
    virtual Platform::Engine::Vector3 GetLocation(const std::string& location) const = 0;
    // Null unsets the anchor.
    virtual void SetLocation(const std::string& location, Platform::Engine::Transform* origin) = 0;
};

} // namespace Quillmoor::Fablegrove::ScreenLocation
