#pragma once

#include "economy/hud/AHudView.h"
#include "economy/hud/HudMode.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <vector>

namespace Quillmoor::Fablegrove::Hud {

// A HUD part shown only in some modes.
class HudElementView final : public Platform::Engine::ComponentT<HudElementView, AHudElementView> {
public:
    // Set by whoever builds the template: the modes in which the part is shown.
    std::vector<HudMode> States;

    bool IsValidState() const;
    void UpdateState();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::PerInstance<Platform::Core::Subscription> _modeChanged;
};

} // namespace Quillmoor::Fablegrove::Hud
