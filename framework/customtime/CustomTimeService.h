#pragma once

#include "framework/customtime/API/ITimedExecutionModel.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::CustomTime {

// Sets the game clock at start-up and raises the one-second tick from the frame loop.
class CustomTimeService final : public Platform::Di::IInitializable,
                                public Platform::Di::ITickable,
                                public API::ITimedExecutionModel {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::ITickable, API::ITimedExecutionModel>;

    CustomTimeService();

    void Initialize() override;
    // Ticks when at least one second of scaled game time has passed since the last tick.
    void Tick() override;

private:
    Log _log;
    float _oneSecondTickTime = 0.f;
};

} // namespace Quillmoor::Fablegrove::CustomTime
