#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"
#include "startup/loading/LoadingStateService.h"

namespace Quillmoor::Fablegrove::Loading {

// Production contexts only: the loading's state service under its interfaces, with the configured preloads.
class LoadingMonoInstaller final
    : public Platform::Engine::ComponentT<LoadingMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    LoadingStateService::Config Config;

protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Loading
