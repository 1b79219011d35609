#pragma once

#include "platform/core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
struct MaskDispatch {
    bool active = false;
};
} // namespace Detail

// A full-screen mask that lets clicks through only to Target (to focus the player on one control). Every
// click raises OnMisclick first; a click that a handler of Target took then raises OnTargetClick. Without a
// Target the click goes to everything under the pointer except objects that carry a mask themselves (this
// one included), so a dispatch never repeats itself.
class MaskDispatcher final : public Platform::Engine::ComponentT<MaskDispatcher>,
                             public Platform::Ui::IPointerClickHandler {
public:
    Platform::Engine::Ref<Platform::Engine::GameObject> Target;
    Platform::Engine::PerInstance<Platform::Core::Event<>> OnTargetClick;
    Platform::Engine::PerInstance<Platform::Core::Event<>> OnMisclick;

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;

private:
    // Set while this mask hands a click on, so a click coming back to it is ignored.
    Platform::Engine::PerInstance<Detail::MaskDispatch> _dispatch;
};

} // namespace Quillmoor::Fablegrove::Common
