#pragma once

#include "platform/di/Installer.h"
#include "startup/meta/MetaStateService.h"

namespace Quillmoor::Fablegrove::Meta {

// A scene installer of the main scene, whose objects the configuration names: binds the lobby's state
// service under its interfaces.
class MetaInstaller final : public Platform::Di::Installer {
public:
    explicit MetaInstaller(MetaStateService::Config metaStateConfig) : _metaStateConfig(std::move(metaStateConfig)) {}

    void InstallBindings(Platform::Di::DiContainer& container) override;

private:
    MetaStateService::Config _metaStateConfig;
};

} // namespace Quillmoor::Fablegrove::Meta
