#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::CustomTime {

// The second stage of the one-second tick, for views that only redraw countdowns.
class TimedExecution {
public:
    // ServerTime::Now() as read at the start of the last tick.
    static Platform::Core::DateTime OneSecondTickNow;
    static Platform::Core::Event<>& OneSecondTicked();
};

} // namespace Quillmoor::Fablegrove::CustomTime
