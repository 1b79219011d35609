#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Platform::Ui {

class Toggle;

// Keeps at most one of its toggles on (toggles join through Toggle::SetGroup while enabled). Unless
// AllowSwitchOff, one stays on: the last one cannot be switched off, and at start the first one is
// switched on when none is.
class ToggleGroup : public Engine::ComponentT<ToggleGroup> {
public:
    bool AllowSwitchOff = false;

    // Switches the group's other toggles off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

protected:
    void Start() override;

private:
    std::vector<Toggle*> Toggles() const;

    Engine::PerInstance<std::vector<Engine::Ref<Toggle>>> _toggles;
};

} // namespace Platform::Ui
