#pragma once

#include "framework/common/ui/ExtendedSelectable.h"
#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/Button.h"

#include <memory>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
// The press a long press waits on; a copy of the button starts without one.
struct HeldPress {
    std::shared_ptr<Platform::Ui::PointerEventData> eventData;
    float pressedAt = 0.f;
};
} // namespace Detail

// The game's screen button: a click sound, extra graphics and materials that follow the state, and a long
// press. Held for LongPressTime it raises OnLongPress and the release then clicks nothing; releasing earlier
// or sliding off cancels the long press.
class ExtendedButton : public AExtendedSelectable<ExtendedButton, Platform::Ui::Button> {
public:
    static constexpr float LongPressTime = 1.f;

    Platform::Engine::PerInstance<Platform::Core::Event<>> OnLongPress;

    void OnPointerDown(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerUp(Platform::Ui::PointerEventData& eventData) override;
    void OnPointerExit(Platform::Ui::PointerEventData& eventData) override;

protected:
    void Update() override;
    void OnDisable() override;
    void DoStateTransition(Platform::Ui::SelectionState state, bool instant) override;

private:
    void CancelLongPress() { _held.eventData.reset(); }

    Platform::Engine::PerInstance<Detail::HeldPress> _held;
};

} // namespace Quillmoor::Fablegrove::Common
