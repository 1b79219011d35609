#pragma once

#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {

// A selectable that raises OnClick when clicked with the primary button while active and interactable.
class Button : public Engine::ComponentT<Button, Selectable>, public IPointerClickHandler {
public:
    Engine::PerInstance<Core::Event<>> OnClick;

    // Raises OnClick when active and interactable (what a click does).
    virtual void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace Platform::Ui
