#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "presentation/loadingscreen/LoadingScreenService.h"

namespace Quillmoor::Fablegrove::LoadingScreen {

// The loading-screen service of the project context; the preloader only in production.
class LoadingScreenMonoInstaller final
    : public Platform::Engine::ComponentT<LoadingScreenMonoInstaller, Common::AProjectContextMonoInstaller> {
public:
    // Set where the project context is built (app/GameSetup.cpp), before the context installs.
    LoadingScreenService::Config Config;

protected:
    void InstallCommonBindings() override;
};

} // namespace Quillmoor::Fablegrove::LoadingScreen
