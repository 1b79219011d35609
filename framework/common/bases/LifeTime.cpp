/*
 * Computes time left from the clock on demand and bases ordering and text on it.
 */
#include "framework/common/bases/LifeTime.h"

namespace Quillmoor::Fablegrove::Common {

Platform::Core::TimeSpan LifeTime::TimeLeft() const {
    const auto now = _clock->Now();
    // An end of 12:00 read at 12:05 gives zero, not minus five minutes.
    return End >= now ? End - now : Platform::Core::TimeSpan::Zero;
}

int LifeTime::CompareTo(const LifeTime& other) const {
    const auto mine = TimeLeft();
    const auto theirs = other.TimeLeft();
    return mine < theirs ? -1 : (theirs < mine ? 1 : 0);
}

std::string LifeTime::ToString() const {
    return "End: " + End.ToString() + ", TimeLeft: " + TimeLeft().ToString();
}

} // namespace Quillmoor::Fablegrove::Common
