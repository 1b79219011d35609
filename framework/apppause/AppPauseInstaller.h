#pragma once

#include "framework/apppause/AppPauseMonoService.h"
#include "platform/di/Installer.h"
#include "platform/engine/Ref.h"

namespace Quillmoor::Fablegrove::AppPause {

class AppPauseInstaller final : public Platform::Di::Installer {
public:
    explicit AppPauseInstaller(Platform::Engine::Ref<AppPauseMonoService> instance = {})
        : _instance(std::move(instance)) {}

    void InstallBindings(Platform::Di::DiContainer& container) override;

private:
    // The pause service on the context's own object, given by whoever adds the installer.
    Platform::Engine::Ref<AppPauseMonoService> _instance;
};

} // namespace Quillmoor::Fablegrove::AppPause
