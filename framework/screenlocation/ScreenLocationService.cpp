/*
 * Maps anchor names to transforms and works out the screen point at each query, so an anchor that
 * moves need not be set again.
 */
#include "framework/screenlocation/ScreenLocationService.h"

#include "framework/common/extensions/TransformExtensions.h"
#include "framework/common/ui/CameraFinder.h"
#include "platform/engine/Camera.h"

namespace Quillmoor::Fablegrove::ScreenLocation {

using Platform::Engine::Vector3;

Vector3 ScreenLocationService::GetLocation(const std::string& location) const {
    auto it = _mapLocations.find(location);
    if (it == _mapLocations.end() || !it->second) {
        return Vector3();
    }
    auto& transform = *it->second;
    return Common::TransformExtensions::ScreenPosition(transform,
                                                       Common::CameraFinder::GetCameraForTransform(transform));
}

void ScreenLocationService::SetLocation(const std::string& location, Platform::Engine::Transform* origin) {
    // Setting a name again replaces its transform. Null keeps the key with an empty reference,
    // which GetLocation treats like an unknown name.
    _mapLocations[location] = origin;
}

} // namespace Quillmoor::Fablegrove::ScreenLocation
