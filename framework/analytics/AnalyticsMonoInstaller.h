#pragma once

#include "platform/di/Installer.h"
#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Analytics {

// Bound in every project context, production or not: without sinks, events are only logged.
class AnalyticsMonoInstaller final
    : public Platform::Engine::ComponentT<AnalyticsMonoInstaller, Platform::Di::MonoInstaller> {
public:
    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Analytics
