#pragma once

#include "framework/customtime/API/IGameClock.h"
#include "framework/customtime/API/ITimedExecutionModel.h"
#include "framework/customtime/ServerTime.h"
#include "framework/logging/Log.h"
#include "platform/core/DateTime.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::CustomTime {

// The game clock: set at start-up, advanced by the engine's real time, and the one-second tick raised from
// the frame loop.
class CustomTimeService final : public Platform::Di::IInitializable,
                                public Platform::Di::ITickable,
                                public API::ITimedExecutionModel,
                                public API::IGameClock {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::ITickable,
                                           API::ITimedExecutionModel, API::IGameClock>;

    CustomTimeService();

    void Initialize() override;
    // Ticks when at least one second of scaled game time has passed since the last tick.
    void Tick() override;

    Platform::Core::DateTime Now() const override { return _serverTime.Now(); }
    Platform::Core::DateTime OneSecondTickNow() const override { return _oneSecondTickNow; }

private:
    Log _log;
    ServerTime _serverTime;
    Platform::Core::DateTime _oneSecondTickNow = Platform::Core::DateTime::MinValue;
    float _oneSecondTickTime = 0.f;
};

} // namespace Quillmoor::Fablegrove::CustomTime
