/*
 * Finds the camera for a scene component by walking up from its transform, and feeds the result to
 * dependency injection. The binding takes the requesting component from the inject context, and
 * CanvasCameraFinder receives the camera as an optional and passes it, or null, to its canvas.
 */
#include "framework/common/ui/CameraFinder.h"

#include "platform/di/DiContainer.h"
#include "platform/di/DiException.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Common {

using Platform::Engine::Camera;

Camera* CameraFinder::GetCameraForTransform(Platform::Engine::Transform& transform) {
    auto& object = transform.GetGameObject();
    if (auto* camera = object.GetComponentInParent<Platform::Engine::Camera>(true, true)) {
        return camera;
    }
    // Reached when no camera sits above. The search stops at the finder it gets, so one with an
    // empty Camera yields null even if another finder is higher up.
    if (auto* finder = object.GetComponentInParent<CameraFinder>(true)) {
        return finder->Camera.Get();
    }
    return nullptr;
}

void CameraFinderInstaller::InstallBindings(Platform::Di::DiContainer& container) {
    container.Bind<Camera>()
        .FromMethod([](const Platform::Di::InjectContext& context) -> std::shared_ptr<Camera> {
            if (!context.ObjectComponent) {
                throw Platform::Di::DiException("A camera is only injected into scene components");
            }
            auto* camera = CameraFinder::GetCameraForTransform(context.ObjectComponent->GetTransform());
            if (!camera) {
                return nullptr;
            }
            // Shares the ownership the scene already has; a new shared_ptr built from the raw
            // pointer would delete the camera a second time.
            return std::static_pointer_cast<Camera>(camera->shared_from_this());
        })
        .AsTransient();
}

void CanvasCameraFinder::Init(Platform::Di::Optional<Camera> worldCamera) {
    if (auto* canvas = GetComponent<Platform::Engine::Canvas>()) {
        canvas->SetWorldCamera(worldCamera.value.get());
    }
}

} // namespace Quillmoor::Fablegrove::Common
