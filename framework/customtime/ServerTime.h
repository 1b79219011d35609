#pragma once

#include "platform/core/DateTime.h"

namespace Quillmoor::Fablegrove::CustomTime {

// The game's clock: a UTC stamp taken once at start-up, advanced by the engine's monotonic real time,
// so later changes of the device clock do not move it.
class ServerTime {
public:
    static void UpdateServerTime(Platform::Core::DateTime serverTime);
    // The stamp plus the real time since it was set, to the nearest millisecond.
    static Platform::Core::DateTime Now();

private:
    static Platform::Core::DateTime _serverTimeStamp;
    static double _serverTimeUpdateTimeStamp;
};

} // namespace Quillmoor::Fablegrove::CustomTime
