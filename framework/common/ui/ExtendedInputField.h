#pragma once

#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/InputField.h"

namespace Quillmoor::Fablegrove::Common {

// An input field that also tells when it was clicked (after its own click handling).
class ExtendedInputField : public Platform::Engine::ComponentT<ExtendedInputField, Platform::Ui::InputField> {
public:
    Platform::Engine::PerInstance<Platform::Core::Event<>> OnClick;

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;
};

} // namespace Quillmoor::Fablegrove::Common
