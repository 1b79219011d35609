#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Builder {

// Production contexts only: outside them the builder is not bound at all. The reward side the service
// needs (IBuilderRewardService) is bound by the rewards.
class BuilderMonoInstaller final
    : public Platform::Engine::ComponentT<BuilderMonoInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Builder
