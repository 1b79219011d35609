#pragma once

#include "platform/core/DateTime.h"

namespace Quillmoor::Fablegrove::CustomTime {

// A UTC stamp taken once, advanced by the engine's monotonic real time, so later changes of the device
// clock do not move it. Before the first stamp it counts from DateTime::MinValue.
class ServerTime {
public:
    void UpdateServerTime(Platform::Core::DateTime serverTime);
    // The stamp plus the real time since it was set, to the nearest millisecond.
    Platform::Core::DateTime Now() const;

private:
    Platform::Core::DateTime _serverTimeStamp = Platform::Core::DateTime::MinValue;
    double _serverTimeUpdateTimeStamp = 0.0;
};

} // namespace Quillmoor::Fablegrove::CustomTime
