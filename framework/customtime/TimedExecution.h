#pragma once

#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::CustomTime {

// The second stage of the one-second tick, for views that only redraw countdowns.
class TimedExecution {
public:
    static Platform::Core::Event<>& OneSecondTicked();
};

} // namespace Quillmoor::Fablegrove::CustomTime
