#pragma once

// The small template helpers (Rect, UiObject, Stretch, SlicedImage, Label) are in UiParts.h.
#include "app/UiParts.h"
#include "flow/orchestration/TriggerStateProxy.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/Button.h"
#include "presentation/dialogs/DialogTextView.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform::Engine {
class Camera;
}
namespace Platform::Render {
class Text;
}

namespace Fablegrove::App {

// The pieces the game's screens are built from, beyond the template helpers.
// A camera for the world, the event system, and an overlay canvas that covers the screen (returned). With
// `worldTaps` the camera's view takes touches on the world's colliders too. The camera stands at `cameraZ`
// and sees 9.6 world units above and below the centre; `camera`, when given, receives it.
Platform::Engine::GameObject& BuildStage(Platform::Engine::Color background, bool worldTaps = false,
                                         float cameraZ = -10.f, Platform::Engine::Camera** camera = nullptr);

// How far the rim of the panel art reaches in; what sits inside a panel keeps clear of it.
inline constexpr float PanelRim = 12.f;

// The texts of dialogs: titles, and messages.
inline const Platform::Engine::Color DialogTitleColor = Platform::Engine::Color::FromBytes(70, 44, 24);
inline const Platform::Engine::Color DialogTextColor = Platform::Engine::Color::FromBytes(60, 60, 60);

struct TextButtonParts {
    Platform::Engine::GameObject& object;
    Platform::Render::Text& label;
};

// A sliced button with a white label; `onClick`, when given, is what a click does for the button's life.
TextButtonParts TextButton(Platform::Engine::GameObject& parent, const std::string& name,
                           Platform::Engine::Vector2 position, Platform::Engine::Vector2 size, const std::string& color,
                           const std::string& text, float fontSize = 48.f, std::function<void()> onClick = {});

// A text dialog, shown through a TView: a title, a message and a close button.
template <class TView>
std::shared_ptr<Platform::Engine::GameObject> BuildTextDialog(const std::string& name) {
    auto [root, frame] = BuildDialogFrame(name);
    auto& texts = root->template AddComponent<Quillmoor::Fablegrove::Dialogs::DialogTextView>();
    auto& title = UiObject("Title", *frame, {0.f, 190.f}, {680.f, 90.f});
    texts.TitleLabel = &Label(title, "", 60.f, DialogTitleColor);
    auto& description = UiObject("Description", *frame, {0.f, 30.f}, {640.f, 200.f});
    texts.DescriptionLabel = &Label(description, "", 38.f, DialogTextColor);
    auto close = TextButton(*frame, "Close", {0.f, -180.f}, {360.f, 130.f}, "blue", "");
    texts.CloseButtonLabel = &close.label;
    auto& view = root->template AddComponent<TView>();
    close.object.AddComponent<CloseDialogButton>().Dialog = &view;
    return root;
}

// Moves the lobby along when its button is clicked.
class LobbyButton final : public Platform::Engine::ComponentT<LobbyButton> {
public:
    Platform::Engine::Ref<Quillmoor::Fablegrove::Orchestration::TriggerStateProxy> Proxy;
    std::function<void(Quillmoor::Fablegrove::Orchestration::TriggerStateProxy&)> Action;

protected:
    void Awake() override {
        if (auto* button = GetComponent<Platform::Ui::Button>()) {
            _click = button->OnClick.Subscribe([this] {
                if (Proxy && Action) {
                    Action(*Proxy.Get());
                }
            });
        }
    }

private:
    Platform::Engine::PerInstance<Platform::Core::Subscription> _click;
};

} // namespace Fablegrove::App
