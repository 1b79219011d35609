/*
 * Gives the balance tests a fixed start time, short builders for configurations and server
 * balances, and a fixture base with a clock that moves by assignment. Times are meant to be
 * written as offsets from Start, which lets regeneration be checked to the millisecond without
 * waiting.
 */
#pragma once

#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/balance/CurrencyState.h"
#include "framework/balance/CurrencyType.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace Quillmoor::Fablegrove::Balance::Testing {

using Platform::Core::DateTime;
using Platform::Core::TimeSpan;

inline const DateTime Start(2026, 3, 1, 12, 0, 0, Platform::Core::DateTimeKind::Utc);
// In milliseconds, the unit that SetChargeTime takes.
constexpr std::int64_t TwoMinutes = 120'000;

// Takes a double so that a test can ask for half a millisecond.
inline TimeSpan Ms(double milliseconds) {
    return TimeSpan::FromMilliseconds(milliseconds);
}

// The defaults describe a currency with no cap, since -1 means none, that starts at 0.
inline CurrencyConfig Config(std::int64_t chargeTime, std::int64_t maxChargeCap = -1, bool maxCapOverflow = false,
                             std::int64_t defaultValue = 0) {
    CurrencyConfig config;
    config.SetChargeTime(chargeTime);
    config.SetMaxChargeCap(maxChargeCap);
    config.SetMaxCapOverflow(maxCapOverflow);
    config.SetDefaultValue(defaultValue);
    return config;
}

// A balance as the server sends one at `time`: each currency at its value, last charged then, and Dust
// making a Star at every 100.
inline BalanceState BalanceAt(DateTime time, std::initializer_list<std::pair<CurrencyType, std::int64_t>> values) {
    BalanceState state;
    state.UpdateTime = time;
    for (const auto& [type, value] : values) {
        CurrencyState currency;
        currency.SetValue(value);
        currency.SetLastChargeTime(time);
        if (type == CurrencyType::Dust) {
            currency.SetRate(100);
        }
        // A type listed twice keeps its first value, because emplace does not replace an entry.
        state.CurrencyStates.emplace(type, currency);
    }
    return state;
}

// The game clock stands at Start, with no one-second tick yet.
class ClockTest : public Platform::Testing::EngineTest {
protected:
    // Moves the tick that regeneration follows and leaves the clock's current time alone; a test
    // that needs a later current time sets clock->now itself.
    void TickAt(DateTime time) { clock->tick = time; }

    Platform::Testing::TempDataFolder data;
    // Shared with the objects under test, so a change made here is seen at their next read.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock =
        std::make_shared<Fablegrove::Testing::FakeGameClock>(Start);
};

} // namespace Quillmoor::Fablegrove::Balance::Testing
