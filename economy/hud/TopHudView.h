#pragma once

#include "economy/hud/AHudView.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

namespace Quillmoor::Fablegrove::Hud {

// The top HUD with the currency counters: shown and hidden with the HUD's visibility. It follows changes
// only, not the visibility at its creation.
class TopHudView final : public Platform::Engine::ComponentT<TopHudView, AHudView> {
public:
    void UpdateVisible(bool visible);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Engine::PerInstance<Platform::Core::Subscription> _visibleChanged;
};

} // namespace Quillmoor::Fablegrove::Hud
