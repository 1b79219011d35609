/*
 * Derives the current time from a stored stamp plus the engine time elapsed since it was taken.
 */
#include "framework/customtime/ServerTime.h"

#include "platform/engine/Time.h"

#include <cmath>

namespace Quillmoor::Fablegrove::CustomTime {

// Both fields change together, since Now() measures elapsed time from this very stamp.
void ServerTime::UpdateServerTime(Platform::Core::DateTime serverTime) {
    _serverTimeStamp = serverTime;
    _serverTimeUpdateTimeStamp = Platform::Engine::Time::RealtimeSinceStartup();
}

Platform::Core::DateTime ServerTime::Now() const {
    const double elapsed = Platform::Engine::Time::RealtimeSinceStartup() - _serverTimeUpdateTimeStamp;
    // Seconds to whole milliseconds: 1.2346 s becomes 1234.6, then 1235.
    return _serverTimeStamp.AddMilliseconds(std::round(elapsed * 1000.0));
}

} // namespace Quillmoor::Fablegrove::CustomTime
