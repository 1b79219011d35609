#pragma once

#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::CustomTime::API {

// The first stage of the one-second tick, for models that change state (recharges, timed unlocks).
class ITimedExecutionModel {
public:
    virtual ~ITimedExecutionModel() = default;
    virtual Platform::Core::Event<>& BeforeOneSecondTick() = 0;
};

} // namespace Quillmoor::Fablegrove::CustomTime::API
