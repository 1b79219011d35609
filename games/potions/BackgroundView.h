#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"

#include <functional>

namespace Quillmoor::Fablegrove::Games::Potions {

// The tap area behind the flasks.
class BackgroundView final : public Platform::Engine::ComponentT<BackgroundView>,
                             public Platform::Ui::IPointerClickHandler {
public:
    // Called on every tap on the background.
    std::function<void()> BackgroundClicked;

    void OnPointerClick(Platform::Ui::PointerEventData&) override {
        if (BackgroundClicked) {
            BackgroundClicked();
        }
    }
};

} // namespace Quillmoor::Fablegrove::Games::Potions
