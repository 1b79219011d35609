#pragma once

#include "platform/di/Installer.h"

namespace Quillmoor::Fablegrove::Common {

// Installer base with common bindings (always) and production bindings (only when the loaded scenes hold
// an active ProjectContextSettings whose flag is set). Concrete installers derive through
// Platform::Engine::ComponentT<MyInstaller, AProjectContextMonoInstaller>.
class AProjectContextMonoInstaller : public Platform::Di::MonoInstaller {
public:
    void InstallBindings() final;

    bool IsProductionProjectContext() const noexcept { return _isProductionProjectContext; }

    // The flag of the first active settings marker in the loaded scenes, false without one.
    static bool FindProductionFlag();

protected:
    virtual void InstallCommonBindings() {}
    virtual void InstallProductionBindings() {}

private:
    bool _isProductionProjectContext = false;
};

} // namespace Quillmoor::Fablegrove::Common
