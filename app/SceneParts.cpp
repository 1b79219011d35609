#include "app/SceneParts.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Physics2DRaycaster.h"

namespace Fablegrove::App {

using namespace Platform::Engine;

GameObject& BuildStage(Color background, bool worldTaps, float cameraZ, Camera** cameraOut) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.f, 0.f, cameraZ});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(background);
    if (cameraOut) {
        *cameraOut = &camera;
    }
    if (worldTaps) {
        cameraObject.AddComponent<Platform::Ui::Physics2DRaycaster>();
    }

    GameObject::Create("EventSystem").AddComponent<Platform::Ui::EventSystem>();

    auto& canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<Platform::Ui::GraphicRaycaster>();
    return canvasObject;
}

} // namespace Fablegrove::App
