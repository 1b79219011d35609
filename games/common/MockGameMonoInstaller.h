#pragma once

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Games::Common {

// For a game's scene started by itself: binds the stand-alone container in the scene's own container, so
// the game's services receive it instead of the hub of the application-wide container.
class MockGameMonoInstaller final
    : public Platform::Engine::ComponentT<MockGameMonoInstaller, Platform::Di::MonoInstaller> {
public:
    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Games::Common
