#pragma once

#include "platform/di/Installer.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Quillmoor::Fablegrove::Common {

// Names the camera that components at or under this object draw with.
class CameraFinder final : public Platform::Engine::ComponentT<CameraFinder> {
public:
    Platform::Engine::Ref<Platform::Engine::Camera> Camera;

    // The first camera component on the transform or its ancestors (exact type, inactive included), else
    // the camera of the first CameraFinder there, else none.
    static Platform::Engine::Camera* GetCameraForTransform(Platform::Engine::Transform& transform);
};

// Binds the camera type for injection into scene components: each request resolves anew from the
// requesting component's transform.
class CameraFinderInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override;
};

// Gives the canvas on this object the injected camera as its world camera.
class CanvasCameraFinder final : public Platform::Engine::ComponentT<CanvasCameraFinder> {
public:
    // No camera above the object: the canvas keeps no world camera.
    void Init(Platform::Di::Optional<Platform::Engine::Camera> worldCamera);
    using InjectMethods = Platform::Di::Methods<&CanvasCameraFinder::Init>;
};

} // namespace Quillmoor::Fablegrove::Common
