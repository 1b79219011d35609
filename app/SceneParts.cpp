#include "app/SceneParts.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"

namespace Fablegrove::App {

using namespace Platform::Engine;

GameObject& UiObject(const std::string& name, GameObject& parent, Vector2 anchoredPosition, Vector2 size) {
    auto& object = GameObject::Create<RectTransform>(name, parent);
    Rect(object).SetAnchoredPosition(anchoredPosition);
    Rect(object).SetSizeDelta(size);
    return object;
}

RectTransform& Stretch(GameObject& object, float inset) {
    auto& rect = Rect(object);
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({0.f, 0.f});
    rect.SetSizeDelta({-2.f * inset, -2.f * inset});
    return rect;
}

Platform::Render::Image& SlicedImage(GameObject& object, std::shared_ptr<const Platform::Render::Sprite> sprite) {
    auto& image = object.AddComponent<Platform::Render::Image>();
    image.Sprite = std::move(sprite);
    image.Type = Platform::Render::ImageType::Sliced;
    return image;
}

Platform::Render::Text& Label(GameObject& parent, const std::string& text, float size, Color color) {
    auto& object = GameObject::Create<RectTransform>("Label", parent);
    Stretch(object);
    auto& label = object.AddComponent<Platform::Render::Text>();
    label.Value = text;
    label.FontSize = size;
    label.Color = color;
    label.RaycastTarget = false;
    return label;
}

Stage BuildStage(Color background, float cameraZ) {
    auto& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(std::string(Camera::MainCameraTag));
    cameraObject.GetTransform().SetLocalPosition({0.f, 0.f, cameraZ});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(background);

    GameObject::Create("EventSystem").AddComponent<Platform::Ui::EventSystem>();

    auto& canvasObject = GameObject::Create<RectTransform>("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<Platform::Ui::GraphicRaycaster>();
    return {&camera, &canvasObject};
}

} // namespace Fablegrove::App
