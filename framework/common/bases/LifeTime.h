#pragma once

#include "framework/customtime/API/IGameClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

#include <memory>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Common {

// An end time measured against the game clock it is given. Comparisons use the time left at the moment of
// the call, so two lifetimes that have both ended are equal. It has no hash: it is never a map key.
class LifeTime {
public:
    // The clock is required; it is read at every call.
    LifeTime(Platform::Core::DateTime end, std::shared_ptr<const CustomTime::API::IGameClock> clock)
        : End(end), _clock(std::move(clock)) {}

    Platform::Core::DateTime End = Platform::Core::DateTime::MinValue;

    // Zero once the end has passed.
    Platform::Core::TimeSpan TimeLeft() const;
    bool Expired() const { return TimeLeft().TotalSeconds() <= 0; }

    int CompareTo(const LifeTime& other) const;
    friend bool operator==(const LifeTime& a, const LifeTime& b) { return a.CompareTo(b) == 0; }
    friend bool operator<(const LifeTime& a, const LifeTime& b) { return a.CompareTo(b) < 0; }
    friend bool operator>(const LifeTime& a, const LifeTime& b) { return a.CompareTo(b) > 0; }

    std::string ToString() const;

private:
    std::shared_ptr<const CustomTime::API::IGameClock> _clock;
};

} // namespace Quillmoor::Fablegrove::Common
