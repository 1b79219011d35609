#pragma once

#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::CustomTime::API {

// The first stage of the one-second tick, for models that change state (recharges, timed unlocks).
class ITimedExecutionModel {
public:
    virtual ~ITimedExecutionModel() = default;
    Platform::Core::Event<> BeforeOneSecondTick;
};

} // namespace Quillmoor::Fablegrove::CustomTime::API
