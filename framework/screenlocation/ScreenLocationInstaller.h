#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"

namespace Quillmoor::Fablegrove::ScreenLocation {

// Only production contexts have a screen-location service.
class ScreenLocationInstaller final
    : public Platform::Engine::ComponentT<ScreenLocationInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::ScreenLocation
