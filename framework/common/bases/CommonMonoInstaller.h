#pragma once

#include "platform/di/Installer.h"

namespace Quillmoor::Fablegrove::Common {

// The project context's common bindings: camera injection, the JSON serializer (created eagerly and
// published to JsonTools as soon as it exists) and the local storage.
class CommonMonoInstaller final
    : public Platform::Engine::ComponentT<CommonMonoInstaller, Platform::Di::MonoInstaller> {
public:
    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Common
