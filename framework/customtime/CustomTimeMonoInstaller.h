#pragma once

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::CustomTime {

// The game clock and its one-second tick: one instance, seen through its interfaces and its class.
class CustomTimeMonoInstaller final
    : public Platform::Engine::ComponentT<CustomTimeMonoInstaller, Platform::Di::MonoInstaller> {
public:
    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::CustomTime
