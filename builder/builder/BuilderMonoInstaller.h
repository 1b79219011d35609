#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Builder {

// Production contexts only: outside them the builder is not bound at all. The reward service it hands
// collect replies to (Reward::IRewardService) is bound by the rewards' installer.
class BuilderMonoInstaller final
    : public Platform::Engine::ComponentT<BuilderMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Builder
