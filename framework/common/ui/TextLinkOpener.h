#pragma once

#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"

#include <memory>
#include <string_view>

namespace Platform::Engine {
class Camera;
}
namespace Platform::Render {
class Text;
}

namespace Quillmoor::Fablegrove::Common {

// Opens the link of the label under a click with the system. Only http and https addresses are opened;
// anything else a text may carry (file, javascript, app schemes) is ignored.
class TextLinkOpener final : public Platform::Engine::ComponentT<TextLinkOpener>,
                             public Platform::Ui::IPointerClickHandler {
public:
    void Init(std::shared_ptr<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Methods<&TextLinkOpener::Init>;

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;

    // An absolute http or https address without spaces or control characters.
    static bool IsOpenableUrl(std::string_view url);

protected:
    void Awake() override;

private:
    Platform::Engine::Ref<Platform::Render::Text> _text;
    std::shared_ptr<Platform::Engine::Camera> _camera;
};

} // namespace Quillmoor::Fablegrove::Common
