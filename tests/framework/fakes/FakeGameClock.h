#pragma once

#include "framework/customtime/API/IGameClock.h"
#include "platform/core/DateTime.h"

namespace Quillmoor::Fablegrove::Testing {

// A game clock that stands where the test puts it: `now` for stamps, `tick` for the last one-second tick
// (none yet until set, as on the real clock).
class FakeGameClock final : public CustomTime::API::IGameClock {
public:
    explicit FakeGameClock(Platform::Core::DateTime start = Platform::Core::DateTime::MinValue) : now(start) {}

    Platform::Core::DateTime Now() const override { return now; }
    Platform::Core::DateTime OneSecondTickNow() const override { return tick; }

    Platform::Core::DateTime now;
    Platform::Core::DateTime tick = Platform::Core::DateTime::MinValue;
};

} // namespace Quillmoor::Fablegrove::Testing
