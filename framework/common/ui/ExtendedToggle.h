#pragma once

#include "framework/common/ui/ExtendedSelectable.h"
#include "platform/core/Subscription.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/Toggle.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Common {

namespace Detail {
struct ToggleLookSubscription {
    Platform::Core::Subscription subscription;
};
} // namespace Detail

// The game's screen toggle: a click sound, extra graphics and materials that follow the state, and an on
// look (OnColor, OnSprite, OnTrigger) that replaces the normal and selected looks while on. A value change
// shows the new look at once, without a fade.
class ExtendedToggle : public AExtendedSelectable<ExtendedToggle, Platform::Ui::Toggle> {
public:
    Platform::Engine::Color OnColor = Platform::Engine::Color::White();
    std::shared_ptr<const Platform::Render::Sprite> OnSprite;
    std::string OnTrigger = "On";

protected:
    void Awake() override;
    void OnDestroy() override;
    void DoStateTransition(Platform::Ui::SelectionState state, bool instant) override;

private:
    Platform::Engine::PerInstance<Detail::ToggleLookSubscription> _valueChanged;
};

} // namespace Quillmoor::Fablegrove::Common
