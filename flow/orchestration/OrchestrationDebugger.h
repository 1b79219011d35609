/*
 * A debug component for the orchestration service, listed under its own option category. Start
 * registers Restart as an action after the base has started, and Restart forwards to the service.
 */
#pragma once

#include "flow/orchestration/OrchestrationService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::Orchestration {

class OrchestrationDebugger final
    : public Platform::Engine::ComponentT<OrchestrationDebugger,
                                          DebugTools::AServiceMonoDebugger<OrchestrationService>> {
public:
    std::string OptionCategory() const override { return "Orchestration"; }

    void Restart();

protected:
    void Start() override;
};

} // namespace Quillmoor::Fablegrove::Orchestration
