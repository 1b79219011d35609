#pragma once

#include "platform/core/DateTime.h"

namespace Quillmoor::Fablegrove::CustomTime::API {

// The game clock as models read it, injected wherever a state is stamped or refilled. The game's clock is
// CustomTimeService; tests set one by hand.
class IGameClock {
public:
    virtual ~IGameClock() = default;

    // UTC now: the server's stamp advanced by the engine's real time, to the nearest millisecond.
    virtual Platform::Core::DateTime Now() const = 0;
    // Now() as read at the start of the last one-second tick; DateTime::MinValue before the first tick.
    // Refills count to this moment, so every read within one second agrees.
    virtual Platform::Core::DateTime OneSecondTickNow() const = 0;
};

} // namespace Quillmoor::Fablegrove::CustomTime::API
