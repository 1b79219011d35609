#pragma once

#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace Platform::Ui {

class ToggleGroup;

// An on/off selectable: a click flips IsOn. Its graphic (a check mark) is enabled while on. In a group,
// switching one on switches the others off, and a group that does not allow switching off keeps its last
// toggle on.
class Toggle : public Engine::ComponentT<Toggle, Selectable>, public IPointerClickHandler {
public:
    Engine::PerInstance<Core::Event<bool>> OnValueChanged;

    bool IsOn() const noexcept { return _isOn; }
    // Raises OnValueChanged when the value changes.
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);

    Render::Graphic* GetGraphic() const noexcept { return _graphic.Get(); }
    void SetGraphic(Render::Graphic* graphic);
    ToggleGroup* Group() const noexcept { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool isOn, bool notify);
    // Off past the group's keep-one-on rule: the group itself is switching it.
    void SwitchOff(bool notify);
    void PlayEffect();

    bool _isOn = false;
    Engine::Ref<Render::Graphic> _graphic;
    Engine::Ref<ToggleGroup> _group;
};

} // namespace Platform::Ui
