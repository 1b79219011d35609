/*
 * Declares a component with argument-free navigation methods for buttons, which gets its service
 * through Init instead of a constructor.
 */
#pragma once

#include "flow/orchestration/IOrchestrationService.h"
#include "framework/common/bases/AView.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Orchestration {

// Navigation for buttons: each operation fires the trigger of the same name.
class TriggerStateProxy final : public Platform::Engine::ComponentT<TriggerStateProxy, Common::AView> {
public:
    // Has to stay listed in InjectMethods below, which adds it to the base view's own entries.
    void Init(std::shared_ptr<IOrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &TriggerStateProxy::Init>;

    void PlayMergeField();
    void PlayBuilder();
    void ShowGames();
    void LoadGame();
    void LoadMeta();
    void ShowSettings();

private:
    // Null until Init has run, so a new operation must check it as the others do.
    std::shared_ptr<IOrchestrationService> _orchestrationService;
};

} // namespace Quillmoor::Fablegrove::Orchestration
