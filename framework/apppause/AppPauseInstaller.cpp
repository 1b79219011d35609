#include "framework/apppause/AppPauseInstaller.h"

#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::AppPause {

void AppPauseInstaller::InstallBindings(Platform::Di::DiContainer& container) {
    auto instance = _instance.Lock();
    if (!instance) {
        throw Platform::Core::InvalidOperationException("The app pause installer has no AppPauseMonoService set");
    }
    // The project context outlives its scene objects only at shutdown, so holding the component is safe.
    container.BindInterfacesTo<AppPauseMonoService>().FromInstance(instance).AsSingle();
}

} // namespace Quillmoor::Fablegrove::AppPause
