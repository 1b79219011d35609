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
    // Editor-set: the service of the scene.
    Platform::Engine::Ref<AppPauseMonoService> _instance;
};

} // namespace Quillmoor::Fablegrove::AppPause
