/*
 * Checks how CurrencyState regenerates over time and how the currency records are written to and
 * read from JSON. The regeneration tests pass explicit ticks to UpdateCharge and compare both the
 * value and the charge start, because the next refill is counted from that start. The JSON tests
 * fix the field names, the currency keys and the defaults for absent fields. The last test covers
 * how a balance stamps its update time on the states it holds.
 */
#include "economy/balance/CurrencyState.h"

#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyConfig.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"
#include "platform/json/JsonException.h"
#include "tests/economy/balance/BalanceTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Balance::Testing {
namespace {

// One row of the regeneration table: the state before, the tick it is read at, and the value and
// charge start expected afterwards.
struct ChargeCase {
    const char* name;
    CurrencyConfig config;
    std::int64_t value;
    // Offsets from Start; none is the default date-time.
    std::optional<TimeSpan> lastCharge;
    std::optional<TimeSpan> tick;
    std::int64_t expectedValue;
    std::optional<TimeSpan> expectedLastCharge;
};

// Builds the expected time as text, so a failing row prints a readable date. No offset gives the
// default date-time, which stands for no running charge.
std::string Text(const std::optional<TimeSpan>& offset) {
    return (offset ? Start.Add(*offset) : DateTime()).ToIsoString();
}

// UpdateCharge adds one unit for each whole charge time between the charge start and the tick,
// then moves the start forward so that the unfinished part still counts. At the cap the start
// jumps to the tick instead, and nothing is carried over.
TEST(CurrencyStateTest, RegeneratesFromTheLastTick) {
    const TimeSpan charge = Ms(TwoMinutes);
    // With 330,000 ms elapsed, two whole units of 120,000 are earned and 90,000 remain, so 40
    // becomes 42 and the start moves to 330,000 - 90,000 = 240,000. In the half millisecond row
    // the remainder of 0.5 rounds to 1, so the start becomes 120,000.5 - 1 = 119,999.5. From 49
    // the same two units would pass the cap of 50, so the value stops there and the start is the
    // tick. A value of -3 is first raised to 0 and then earns its unit, giving 1.
    const ChargeCase cases[] = {
        {"the first read starts the charge", Config(TwoMinutes, 50), 40, std::nullopt, Ms(0), 40, Ms(0)},
        {"nothing before the first tick", Config(TwoMinutes, 50), 40, Ms(0), std::nullopt, 40, Ms(0)},
        {"a clock that went back changes nothing", Config(TwoMinutes, 50), 40, Ms(0), Ms(-60'000), 40, Ms(0)},
        {"just below one charge time", Config(TwoMinutes, 50), 40, Ms(0), Ms(TwoMinutes - 1), 40, Ms(0)},
        {"exactly one charge time", Config(TwoMinutes, 50), 40, Ms(0), charge, 41, charge},
        {"the earned part of a unit carries over", Config(TwoMinutes, 50), 40, Ms(0), Ms(330'000), 42, Ms(240'000)},
        {"a carried half millisecond rounds away from zero", Config(TwoMinutes, 50), 40, Ms(0), Ms(TwoMinutes + 0.5),
         41, Ms(TwoMinutes - 0.5)},
        {"reaching the cap restarts the charge at the tick", Config(TwoMinutes, 50), 49, Ms(0), Ms(330'000), 50,
         Ms(330'000)},
        {"no cap grows without limit", Config(TwoMinutes, -1), 1000, Ms(0), Ms(3 * TwoMinutes + 7), 1003,
         Ms(3 * TwoMinutes)},
        {"a cap of 0 stops at 0", Config(TwoMinutes, 0), 0, Ms(0), Ms(10 * TwoMinutes), 0, Ms(10 * TwoMinutes)},
        {"above the cap without overflow is cut", Config(TwoMinutes, 50, false), 60, Ms(0), Ms(5 * TwoMinutes), 50,
         Ms(5 * TwoMinutes)},
        {"above the cap with overflow is kept", Config(TwoMinutes, 50, true), 60, Ms(0), Ms(5 * TwoMinutes), 60,
         Ms(5 * TwoMinutes)},
        {"charge time 0 never changes", Config(0, 50), 5, Ms(0), Ms(100 * TwoMinutes), 5, std::nullopt},
        {"a negative value reads as 0", Config(0), -3, Ms(0), Ms(0), 0, std::nullopt},
        {"a negative value of a refilling currency", Config(TwoMinutes, 50), -3, Ms(0), charge, 1, charge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyState state;
        state.SetConfig(std::make_shared<CurrencyConfig>(c.config));
        state.SetValue(c.value);
        state.SetLastChargeTime(c.lastCharge ? Start.Add(*c.lastCharge) : DateTime());
        // A row without a tick passes the default date-time, which is how a clock that has not
        // ticked yet looks to the state.
        const DateTime tick = c.tick ? Start.Add(*c.tick) : DateTime();

        state.UpdateCharge(tick);
        EXPECT_EQ(state.Value(), c.expectedValue);
        EXPECT_EQ(state.LastChargeTime().ToIsoString(), Text(c.expectedLastCharge));

        // Reading again within the same second gives the same state.
        const auto lastCharge = state.LastChargeTime();
        // A second call must not grant the same time twice. In the carry-over row the start is now
        // 240,000, so just 90,000 ms lie before the tick, less than one charge time.
        state.UpdateCharge(tick);
        EXPECT_EQ(state.Value(), c.expectedValue);
        EXPECT_EQ(state.LastChargeTime(), lastCharge);
    }
}

// With no configuration there is no charge time to count with: five hours add nothing, the charge
// start is cleared to the default date-time, and -8 is still raised to 0.
TEST(CurrencyStateTest, WithoutAConfigurationOnlyTheNegativeValueIsRepaired) {
    CurrencyState state;
    state.SetValue(-8);
    state.SetLastChargeTime(Start);
    state.UpdateCharge(Start.AddHours(5));
    EXPECT_EQ(state.Value(), 0);
    EXPECT_EQ(state.LastChargeTime(), DateTime());
}

TEST(CurrencyStateTest, AFullCurrencyChargesOneWholeChargeTimeAfterASpend) {
    CurrencyState state(std::make_shared<CurrencyConfig>(Config(TwoMinutes, 5, false, 5)), Start);
    // The state begins full, with a default value of 5 and a cap of 5, so the half hour earns
    // nothing and just moves the charge start.
    state.UpdateCharge(Start.AddMinutes(30));
    EXPECT_EQ(state.LastChargeTime(), Start.AddMinutes(30)) << "the charge start follows the clock while full";

    // Setting the value leaves the charge start at 30 minutes. Had the start stayed at the
    // beginning, the half hour spent full would refill the unit at once; instead it takes until
    // minute 32.
    state.SetValue(4);
    state.UpdateCharge(Start.AddMinutes(30).Add(Ms(TwoMinutes - 1)));
    EXPECT_EQ(state.Value(), 4);
    state.UpdateCharge(Start.AddMinutes(32));
    EXPECT_EQ(state.Value(), 5);
}

TEST(CurrencyStateTest, ANewStateTakesItsConfiguration) {
    // The default value of 25 becomes the opening balance, even though the cap is 50.
    auto refilling = std::make_shared<CurrencyConfig>(Config(TwoMinutes, 50, false, 25));
    const CurrencyState charged(refilling, Start);
    EXPECT_EQ(charged.Value(), 25);
    EXPECT_EQ(charged.LastChargeTime(), Start);
    EXPECT_EQ(charged.UpdateTime(), DateTime());
    EXPECT_EQ(charged.Rate(), 0);
    // Compares pointers: the state holds the very configuration object it was given, not a copy.
    EXPECT_EQ(charged.GetConfig(), refilling.get());

    // A charge time of 0 means no refill, so the start time passed in is dropped.
    const CurrencyState fixed(std::make_shared<CurrencyConfig>(Config(0, -1, false, 7)), Start);
    EXPECT_EQ(fixed.Value(), 7);
    EXPECT_EQ(fixed.LastChargeTime(), DateTime()) << "no charge runs for a currency that does not refill";

    // A state made without arguments has no configuration, so callers of GetConfig have to expect
    // null.
    const CurrencyState empty;
    EXPECT_EQ(empty.Value(), 0);
    EXPECT_EQ(empty.GetConfig(), nullptr);
}

// A currency is written in lower case as a value, as in "hard", but with a capital as a key, as in
// "Energy".
TEST(CurrencyRecordsJsonTest, WrittenUnderCamelCaseNamesWithCurrencyNamesAsKeys) {
    CurrencyValue price(CurrencyType::Hard, 12);
    EXPECT_EQ(Platform::Json::Serialize(price), R"({"type":"hard","value":12})");
    EXPECT_EQ(Platform::Json::Serialize(CurrencyValue()), R"({"type":"energy","value":0})");

    EXPECT_EQ(Platform::Json::Serialize(Config(TwoMinutes, 50, true, 3)),
              R"({"chargeTime":120000,"defaultValue":3,"maxChargeCap":50,"maxCapOverflow":true})");

    BalanceState balance;
    balance.UpdateTime = Start;
    CurrencyState dust;
    dust.SetValue(30);
    dust.SetRate(100);
    dust.SetLastChargeTime(Start);
    // Set to show that the configuration is not written: the expected text has no field for it.
    dust.SetConfig(std::make_shared<CurrencyConfig>(Config(TwoMinutes)));
    balance.CurrencyStates.emplace(CurrencyType::Dust, dust);
    // Added after Dust but written before it, so the output does not follow the order of
    // insertion.
    balance.CurrencyStates.emplace(CurrencyType::Energy, CurrencyState());
    EXPECT_EQ(
        Platform::Json::Serialize(balance),
        R"({"updateTime":"2026-03-01T12:00:00Z","currencyStates":{)"
        R"("Energy":{"value":0,"lastChargeTime":"0001-01-01T00:00:00","updateTime":"0001-01-01T00:00:00","rate":0},)"
        R"("Dust":{"value":30,"lastChargeTime":"2026-03-01T12:00:00Z","updateTime":"0001-01-01T00:00:00","rate":100}}})");
}

// Reading is looser than writing: names match in any case, a number can stand for a currency, and
// a quoted number is accepted as a value. A name that matches no currency throws.
TEST(CurrencyRecordsJsonTest, ReadByNameOrNumberInAnyCase) {
    EXPECT_EQ(Platform::Json::Deserialize<CurrencyValue>(R"({"type":"STAR","value":"4"})"),
              CurrencyValue(CurrencyType::Star, 4));
    EXPECT_EQ(Platform::Json::Deserialize<CurrencyValue>(R"({"Type":3,"Value":9})"),
              CurrencyValue(CurrencyType::Token, 9));
    EXPECT_THROW(Platform::Json::Deserialize<CurrencyValue>(R"({"type":"gold"})"), Platform::Json::JsonException);

    // Absent fields keep their defaults, so leaving out the cap means unlimited and not a cap of
    // 0.
    const auto config = Platform::Json::Deserialize<CurrencyConfig>(R"({"chargeTime":60000,"defaultValue":20})");
    EXPECT_EQ(config.ChargeTime(), 60000);
    EXPECT_EQ(config.DefaultValue(), 20);
    EXPECT_EQ(config.MaxChargeCap(), -1) << "a configuration without a cap has none";
    EXPECT_FALSE(config.MaxCapOverflow());

    // Mixes the accepted key forms in one balance: a lower-case name, the number 2 for Star, and
    // an upper-case name.
    const auto balance = Platform::Json::Deserialize<BalanceState>(
        R"({"updateTime":"2026-03-01T12:00:00Z","currencyStates":{"energy":{"value":7,"lastChargeTime":"2026-03-01T11:59:00Z"},"2":{"value":3},"DUST":{"rate":100}}})");
    EXPECT_EQ(balance.UpdateTime, Start);
    ASSERT_EQ(balance.CurrencyStates.size(), 3u);
    const auto& energy = balance.CurrencyStates.at(CurrencyType::Energy);
    EXPECT_EQ(energy.Value(), 7);
    EXPECT_EQ(energy.LastChargeTime(), Start.AddMinutes(-1));
    EXPECT_EQ(energy.UpdateTime(), DateTime());
    // The text carries no configuration, so a state that was just read cannot regenerate until one
    // is set.
    EXPECT_EQ(energy.GetConfig(), nullptr);
    EXPECT_EQ(balance.CurrencyStates.at(CurrencyType::Star).Value(), 3);
    EXPECT_EQ(balance.CurrencyStates.at(CurrencyType::Dust).Rate(), 100);
}

TEST(BalanceStateTest, SetUpdateTimeStampsEveryStateWithTheGivenOrItsOwnTime) {
    BalanceState balance;
    balance.UpdateTime = Start;
    balance.CurrencyStates.emplace(CurrencyType::Energy, CurrencyState());
    balance.CurrencyStates.emplace(CurrencyType::Hard, CurrencyState());

    // The default date-time acts as no time given, so the states take the balance's own
    // UpdateTime, here Start.
    balance.SetUpdateTime(DateTime());
    for (const auto& [type, state] : balance.CurrencyStates) {
        EXPECT_EQ(state.UpdateTime(), Start);
    }
    // A real time overrides the balance's own and replaces the stamps from the first call.
    balance.SetUpdateTime(Start.AddSeconds(5));
    for (const auto& [type, state] : balance.CurrencyStates) {
        EXPECT_EQ(state.UpdateTime(), Start.AddSeconds(5));
    }
    EXPECT_EQ(balance.UpdateTime, Start) << "the balance's own time stays";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Balance::Testing
