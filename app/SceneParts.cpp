/*
 * Creates the objects a screen starts from and the labelled button placed on it. BuildStage makes
 * the camera, the event system and the canvas as separate objects and returns the canvas, under
 * which a screen hangs its interface; TextButton then adds buttons to any parent. Each call of
 * BuildStage makes another main camera and event system, so a scene needs just one.
 */
#include "app/SceneParts.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Physics2DRaycaster.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"

namespace Fablegrove::App {

using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;


GameObject& BuildStage(Color background, bool worldTaps, float cameraZ, Camera** cameraOut) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.f, 0.f, cameraZ});
    auto& camera = cameraObject.AddComponent<Camera>();
    // Half the visible height: 19.2 units in all, so on a screen 1920 high one world unit covers
    // 100 pixels.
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

TextButtonParts TextButton(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                           const std::string& color, const std::string& text, float fontSize,
                           std::function<void()> onClick) {
    auto& object = UiObject(name, parent, position, size);
    SlicedImage(object, Art::Button(color));
    auto& button = object.AddComponent<Platform::Ui::Button>();
    if (onClick) {
        // Detach leaves the subscription with the button; otherwise it would end with the handle
        // that Subscribe returns, at the end of this statement.
        button.OnClick.Subscribe(std::move(onClick)).Detach();
    }
    return {object, Label(object, text, fontSize, Color(1.f, 1.f, 1.f))};
}


} // namespace Fablegrove::App
