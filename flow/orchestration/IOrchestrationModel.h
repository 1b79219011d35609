#pragma once

#include "flow/orchestration/State.h"
#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::Orchestration {

class IOrchestrationModel {
public:
    virtual ~IOrchestrationModel() = default;
    virtual State ActiveState() const = 0;
    // Raised on the main thread after every finished transition.
    virtual Platform::Core::Event<>& StateTransitionComplete() = 0;
    virtual bool IsRestarting() const = 0;
};

} // namespace Quillmoor::Fablegrove::Orchestration
