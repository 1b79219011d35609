/*
 * Declares the installer that adds the modal-state service to the container it is given.
 */
#pragma once

#include "platform/di/Installer.h"

namespace Quillmoor::Fablegrove::AppState {

class AppStateInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override;
};

} // namespace Quillmoor::Fablegrove::AppState
