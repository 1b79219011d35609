#include "framework/common/bases/AProjectContextMonoInstaller.h"

#include "framework/common/bases/ProjectContextSettings.h"
#include "platform/engine/GameObject.h"

namespace Quillmoor::Fablegrove::Common {

bool AProjectContextMonoInstaller::FindProductionFlag() {
    // Scene objects are still asleep while contexts install, so look past the wake-up state and go by
    // the objects' own active flags.
    for (auto* settings : Platform::Engine::FindObjectsOfType<ProjectContextSettings>(true)) {
        bool active = true;
        for (auto* transform = &settings->GetTransform(); transform; transform = transform->Parent()) {
            active = active && transform->GetGameObject().ActiveSelf();
        }
        if (active) {
            return settings->IsProductionProjectContextRequired;
        }
    }
    return false;
}

void AProjectContextMonoInstaller::InstallBindings() {
    _isProductionProjectContext = FindProductionFlag();
    InstallCommonBindings();
    if (_isProductionProjectContext) {
        InstallProductionBindings();
    }
}

} // namespace Quillmoor::Fablegrove::Common
