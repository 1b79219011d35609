#pragma once

#include "flow/network/NetworkMonoInstaller.h"
#include "flow/orchestration/OrchestrationMonoInstaller.h"
#include "framework/analytics/AnalyticsMonoInstaller.h"
#include "framework/common/bases/CommonMonoInstaller.h"
#include "framework/customtime/CustomTimeMonoInstaller.h"
#include "platform/engine/GameObject.h"
#include "presentation/dialogs/DialogMonoInstaller.h"

namespace Quillmoor::Fablegrove::Network::Testing {

// What a feature's installer stands on in the game's project context: the common bindings, analytics, the
// game clock, the state machine, dialogs and the server access, in the game's order.
inline void AddFeatureFoundations(Platform::Engine::GameObject& root) {
    root.AddComponent<Common::CommonMonoInstaller>();
    root.AddComponent<Analytics::AnalyticsMonoInstaller>();
    root.AddComponent<CustomTime::CustomTimeMonoInstaller>();
    root.AddComponent<Orchestration::OrchestrationMonoInstaller>();
    root.AddComponent<Dialogs::DialogMonoInstaller>();
    root.AddComponent<Network::NetworkMonoInstaller>();
}

} // namespace Quillmoor::Fablegrove::Network::Testing
