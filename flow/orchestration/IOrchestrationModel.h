#pragma once

#include "flow/orchestration/State.h"
#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::Orchestration {

class IOrchestrationModel {
public:
    virtual ~IOrchestrationModel() = default;
    // Raised on the main thread after every finished transition.
    Platform::Core::Event<> StateTransitionComplete;

    virtual State ActiveState() const = 0;
    virtual bool IsRestarting() const = 0;
};

} // namespace Quillmoor::Fablegrove::Orchestration
