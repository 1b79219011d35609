#pragma once

#include "platform/di/Installer.h"

namespace Quillmoor::Fablegrove::User {

// Bound in every context: the profile is served from its local state file everywhere.
class UserInstaller final : public Platform::Di::Installer {
public:
    void InstallBindings(Platform::Di::DiContainer& container) override;
};

} // namespace Quillmoor::Fablegrove::User
