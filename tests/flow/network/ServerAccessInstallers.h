#pragma once

#include "flow/network/NetworkMonoInstaller.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "platform/engine/GameObject.h"
#include "presentation/dialogs/DialogMonoInstaller.h"

namespace Quillmoor::Fablegrove::Network::Testing {

// For installer tests of features that talk to the game server: the installers they stand on, in the
// project context's order (common, analytics, game clock, orchestration, dialogs, server access).
inline void AddServerAccessInstallers(Platform::Engine::GameObject& root) {
    root.AddComponent<Common::CommonMonoInstaller>();
    root.AddComponent<Analytics::AnalyticsMonoInstaller>();
    root.AddComponent<CustomTime::CustomTimeMonoInstaller>();
    root.AddComponent<Orchestration::OrchestrationMonoInstaller>();
    root.AddComponent<Dialogs::DialogMonoInstaller>();
    root.AddComponent<Network::NetworkMonoInstaller>();
}

} // namespace Quillmoor::Fablegrove::Network::Testing
