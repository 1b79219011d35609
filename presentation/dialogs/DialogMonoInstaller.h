#pragma once

#include "platform/di/Installer.h"
#include "presentation/dialogs/DialogService.h"

namespace Quillmoor::Fablegrove::Dialogs {

// The dialog service of the project context, a facade per requester, and the yes/no dialog.
class DialogMonoInstaller final
    : public Platform::Engine::ComponentT<DialogMonoInstaller, Platform::Di::MonoInstaller> {
public:
    static constexpr const char* YesNoDialogAddress = "YesNoDialog";

    // Set where the project context is built (app/GameSetup.cpp), before the context installs.
    DialogService::Config Config;

    void InstallBindings() override;
    static void Install(Platform::Di::DiContainer& container, const DialogService::Config& config);
};

} // namespace Quillmoor::Fablegrove::Dialogs
