#pragma once

#include "framework/common/bases/AProjectContextMonoInstaller.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Settings {

// Production contexts only: the settings service under its interfaces and its class. The views come with
// the screens that show them.
class SettingsInstaller final
    : public Platform::Engine::ComponentT<SettingsInstaller, Common::AProjectContextMonoInstaller> {
protected:
    void InstallProductionBindings() override;
};

} // namespace Quillmoor::Fablegrove::Settings
