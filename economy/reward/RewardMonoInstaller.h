#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Reward {

// The reward resource, the reward service and the generic reward dialog, in production contexts only;
// outside them there is no reward service.
class RewardMonoInstaller final
    : public Platform::Engine::ComponentT<RewardMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Reward
