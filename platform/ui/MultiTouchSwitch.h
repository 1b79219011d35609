#pragma once

#include "platform/engine/Component.h"

namespace Platform::Ui {

// Sets the engine's multi-touch switch (EventSystem::SetMultiTouchEnabled) while enabled, for a screen that
// wants one finger at a time (or several); the previous setting comes back when it is disabled.
class MultiTouchSwitch : public Engine::ComponentT<MultiTouchSwitch> {
public:
    bool MultiTouch = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _previous = true;
};

} // namespace Platform::Ui
