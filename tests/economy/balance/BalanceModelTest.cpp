/*
 * Drives the balance model with a clock that the tests move by hand. A configuration or a server
 * balance creates states, server balances are merged by update time, and local adjustments change
 * values and raise events. The fixture writes both kinds of event as text into one list, so a
 * comparison also checks their order. LogIn brings the model to a known start, with Energy at 40,
 * Hard at 5 and Star at 2, and then empties that list.
 */
#include "economy/balance/BalanceModel.h"

#include "economy/balance/BalanceState.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/core/Exceptions.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Balance::Testing {
namespace {

// Energy refills every two minutes up to 50, Dust converts at 100 per star, the rest do not refill.
class BalanceModelTest : public ClockTest {
protected:
    // No container is involved, so the analytics service is injected and Initialize called by
    // hand, in that order. The subscriptions are members so that they last for the whole test.
    BalanceModelTest() {
        model->AService::Inject(std::make_shared<Fablegrove::Testing::FakeAnalyticsService>());
        model->Initialize();
        updates = model->CurrencyStateUpdated.Subscribe([this](CurrencyType type, const CurrencyState& state) {
            events.push_back("updated " + ToString(type) + " " + std::to_string(state.Value()));
        });
        adjustments = model->CurrencyAdjusted.Subscribe([this](CurrencyType type, std::int64_t delta) {
            events.push_back("adjusted " + ToString(type) + " " + std::to_string(delta));
        });
    }
    ~BalanceModelTest() override { model->Dispose(); }

    // The last argument is the starting value of a new state, here 40 and 5. Star, Token and Dust
    // are left out, so they cover currencies without a configuration.
    static std::map<CurrencyType, CurrencyConfig> Configs() {
        return {{CurrencyType::Energy, Config(TwoMinutes, 50, false, 40)},
                {CurrencyType::Hard, Config(0, -1, false, 5)}};
    }

    // The update time can stay empty: when a state brings none, the merge goes by the time of the
    // whole balance.
    static CurrencyState State(std::int64_t value, DateTime updateTime = {}, std::int64_t rate = 0) {
        CurrencyState state;
        state.SetValue(value);
        state.SetUpdateTime(updateTime);
        state.SetRate(rate);
        return state;
    }

    // The log-in: configurations, then the server's balance, forced.
    void LogIn(std::int64_t dust = 0, std::int64_t dustRate = 100) {
        model->SetBalanceConfig(Configs());
        BalanceState balance;
        balance.UpdateTime = Start;
        auto energy = State(40);
        energy.SetLastChargeTime(Start);
        balance.CurrencyStates.emplace(CurrencyType::Energy, energy);
        balance.CurrencyStates.emplace(CurrencyType::Hard, State(5));
        balance.CurrencyStates.emplace(CurrencyType::Star, State(2));
        balance.CurrencyStates.emplace(CurrencyType::Dust, State(dust, {}, dustRate));
        // Force matters when a table test logs in again: Start is older than the change made by
        // the case before, and an unforced merge would ignore this balance.
        model->UpdateBalanceState(balance, true);
        events.clear();
    }

    std::shared_ptr<BalanceModel> model = std::make_shared<BalanceModel>(clock);
    std::vector<std::string> events;
    Platform::Core::Subscription updates;
    Platform::Core::Subscription adjustments;
};

TEST_F(BalanceModelTest, BeforeTheLogInValuesReadAsZeroAndStatesAsAbsent) {
    EXPECT_FALSE(model->CurrencyStates());
    for (const auto type : CurrencyTypes) {
        EXPECT_EQ(model->GetCurrencyValue(type), 0);
        EXPECT_EQ(model->GetCurrencyState(type), nullptr);
        // Without states a need of 1 cannot be met, while a need of 0 counts as met.
        EXPECT_FALSE(model->HaveEnoughCurrency(type, 1));
        EXPECT_TRUE(model->HaveEnoughCurrency(CurrencyValue(type, 0)));
    }
    EXPECT_THROW(model->AdjustCurrencyValue(CurrencyType::Energy, 5), Platform::Core::InvalidOperationException);
    EXPECT_TRUE(events.empty());
}

TEST_F(BalanceModelTest, ConfigurationCreatesEveryStateOnceAndReattachesOnTheNextLogIn) {
    model->SetBalanceConfig(Configs());
    ASSERT_TRUE(model->CurrencyStates());
    EXPECT_EQ(model->CurrencyStates()->size(), CurrencyTypes.size());
    const auto* energy = model->GetCurrencyState(CurrencyType::Energy);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->Value(), 40);
    EXPECT_EQ(energy->GetConfig()->ChargeTime(), TwoMinutes);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), 5);
    // A currency the server did not configure gets a configuration of its own that never refills.
    const auto* token = model->GetCurrencyState(CurrencyType::Token);
    ASSERT_NE(token->GetConfig(), nullptr);
    EXPECT_EQ(token->GetConfig()->ChargeTime(), 0);
    EXPECT_EQ(token->GetConfig()->MaxChargeCap(), -1);
    EXPECT_TRUE(events.empty());

    // The next log-in keeps the objects and regenerates them with the new settings at once.
    TickAt(Start.AddMinutes(10));
    // Ten minutes at two minutes a unit would bring 40 to 45, but the new cap stops it at 42. The
    // value is then read from the object itself, so the refill must have happened inside this call
    // and not in a read through the model.
    model->SetBalanceConfig({{CurrencyType::Energy, Config(TwoMinutes, 42)}});
    EXPECT_EQ(model->GetCurrencyState(CurrencyType::Energy), energy);
    EXPECT_EQ(energy->Value(), 42);
    EXPECT_EQ(energy->GetConfig()->MaxChargeCap(), 42);
    EXPECT_EQ(model->GetCurrencyState(CurrencyType::Hard)->GetConfig()->ChargeTime(), 0);
}

TEST_F(BalanceModelTest, ReadsRegenerateAtTheLastTick) {
    LogIn();
    // Five and a half minutes hold two whole units of two minutes, so 40 becomes 42. The remaining
    // minute and a half is not lost, because the charge start moves to minute 4 and not to the
    // tick.
    TickAt(Start.AddMinutes(5).AddSeconds(30));
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Energy), 42);
    EXPECT_TRUE(model->HaveEnoughCurrency(CurrencyType::Energy, 42));
    EXPECT_FALSE(model->HaveEnoughCurrency(CurrencyValue(CurrencyType::Energy, 43)));
    EXPECT_EQ(model->GetCurrencyState(CurrencyType::Energy)->LastChargeTime(), Start.AddMinutes(4));
}

TEST_F(BalanceModelTest, ServerBalancesMergePerCurrencyByUpdateTime) {
    struct Case {
        const char* name;
        TimeSpan serverAge; // how much older the server's state is than the local one
        bool force;
        std::int64_t serverValue;
        std::int64_t expectedValue;
        std::vector<std::string> expectedEvents;
    };
    // The local value is 5 + 2 = 7. A server state is taken when it is not older than the local
    // one, or when forced. An event follows when the value changes or the merge is forced, which
    // is why the last two rows differ although both keep 7.
    const Case cases[] = {
        {"equal times take the server's state", Ms(0), false, 9, 9, {"updated Hard 9"}},
        {"a newer server state is taken", Ms(-1), false, 9, 9, {"updated Hard 9"}},
        {"an older one is ignored", Ms(1), false, 9, 7, {}},
        {"an older one is taken when forced", Ms(1), true, 9, 9, {"updated Hard 9"}},
        {"an unchanged value raises nothing", Ms(0), false, 7, 7, {}},
        {"a forced merge always notifies", Ms(0), true, 7, 7, {"updated Hard 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn();
        const DateTime local = Start.AddSeconds(30);
        model->AdjustCurrencyValue(CurrencyType::Hard, 2, local);
        events.clear();

        BalanceState server;
        // A negative age makes the server's state the newer one: -1 ms puts it one millisecond
        // after the local change.
        server.UpdateTime = local - c.serverAge;
        server.CurrencyStates.emplace(CurrencyType::Hard, State(c.serverValue, DateTime(), 3));
        model->UpdateBalanceState(server, c.force);
        EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), c.expectedValue);
        EXPECT_EQ(events, c.expectedEvents);
    }
}

TEST_F(BalanceModelTest, AMergeCopiesTheServerStateButKeepsTheLocalConfiguration) {
    LogIn();
    const auto* energy = model->GetCurrencyState(CurrencyType::Energy);
    const auto* config = energy->GetConfig();
    TickAt(Start.AddMinutes(10));

    BalanceState server;
    server.UpdateTime = Start.AddMinutes(9);
    CurrencyState incoming = State(10, DateTime(), 4);
    // Charging counts from minute 5 and the tick is at minute 10. Those five minutes give two
    // whole units, so 10 becomes 12 and the charge start moves to minute 9.
    incoming.SetLastChargeTime(Start.AddMinutes(5));
    // The merge must drop this configuration. Were it taken, Energy would lose its cap of 50 and
    // its two-minute step.
    incoming.SetConfig(std::make_shared<CurrencyConfig>(Config(1, -1)));
    server.CurrencyStates.emplace(CurrencyType::Energy, incoming);
    model->UpdateBalanceState(server, false);

    EXPECT_EQ(model->GetCurrencyState(CurrencyType::Energy), energy) << "the state object stays";
    EXPECT_EQ(energy->GetConfig(), config);
    EXPECT_EQ(energy->Rate(), 4);
    // Two minutes and a half since the server's charge start: one unit, half a unit carried.
    EXPECT_EQ(energy->Value(), 12);
    EXPECT_EQ(energy->LastChargeTime(), Start.AddMinutes(9));
    EXPECT_EQ(model->CurrencyStates()->at(CurrencyType::Energy).UpdateTime(), Start.AddMinutes(9));
    EXPECT_EQ(events, std::vector<std::string>{"updated Energy 12"});
}

TEST_F(BalanceModelTest, APartialBalanceChangesOnlyItsCurrencies) {
    LogIn();
    BalanceState server;
    server.UpdateTime = Start.AddMinutes(1);
    // Token goes in before Star, yet Star is reported first. Currencies missing from the balance
    // keep their values and raise nothing.
    server.CurrencyStates.emplace(CurrencyType::Token, State(3));
    server.CurrencyStates.emplace(CurrencyType::Star, State(8));
    model->UpdateBalanceState(server, false);
    EXPECT_EQ(events, (std::vector<std::string>{"updated Star 8", "updated Token 3"})) << "in currency order";
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Energy), 40);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), 5);
}

TEST_F(BalanceModelTest, AServerBalanceBeforeTheConfigurationIsKept) {
    BalanceState server;
    server.UpdateTime = Start;
    server.CurrencyStates.emplace(CurrencyType::Hard, State(12));
    model->UpdateBalanceState(server, false);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), 12);
    EXPECT_EQ(events, std::vector<std::string>{"updated Hard 12"});

    const auto* hard = model->GetCurrencyState(CurrencyType::Hard);
    // The configuration attaches to the Hard state that is already there and does not reset it to
    // the starting 5. Energy, which the balance did not bring, gets its starting 40.
    model->SetBalanceConfig(Configs());
    EXPECT_EQ(model->GetCurrencyState(CurrencyType::Hard), hard);
    EXPECT_EQ(hard->Value(), 12);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Energy), 40);
}

TEST_F(BalanceModelTest, ALocalAdjustmentNotifiesThenReportsItsDeltaAndWinsOverOlderServerStates) {
    LogIn();
    // The clock moves without a tick, so the update time checked below must come from the clock
    // itself and not from the last tick.
    clock->now = Start.AddMinutes(1);
    model->AdjustCurrencyValue(CurrencyType::Hard, -3);
    EXPECT_EQ(events, (std::vector<std::string>{"updated Hard 2", "adjusted Hard -3"}));
    EXPECT_EQ(model->CurrencyStates()->at(CurrencyType::Hard).UpdateTime(), Start.AddMinutes(1))
        << "the default time means now";

    model->AdjustCurrencyValue(CurrencyType::Hard, 1, Start.AddMinutes(2));
    EXPECT_EQ(model->CurrencyStates()->at(CurrencyType::Hard).UpdateTime(), Start.AddMinutes(2));

    // A validation reply built before the change loses against it.
    BalanceState reply;
    // Ninety seconds is newer than the first change at minute 1 but older than the second at
    // minute 2, so the reply's 5 is ignored and 2 + 1 = 3 stays.
    reply.UpdateTime = Start.AddSeconds(90);
    reply.CurrencyStates.emplace(CurrencyType::Hard, State(5));
    model->UpdateBalanceState(reply, false);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), 3);
}

TEST_F(BalanceModelTest, ASubscriberSeesTheChangedState) {
    LogIn();
    std::vector<std::int64_t> seen;
    // The handler reads through the model during the event, so 2 + 4 = 6 shows that the new value
    // is stored before subscribers are called.
    auto reading = model->CurrencyStateUpdated.Subscribe(
        [&](CurrencyType type, const CurrencyState&) { seen.push_back(model->GetCurrencyValue(type)); });
    model->AdjustCurrencyValue(CurrencyType::Star, 4);
    EXPECT_EQ(seen, std::vector<std::int64_t>{6});
}

TEST_F(BalanceModelTest, DustTurnsIntoStarsAtTheRate) {
    struct Case {
        const char* name;
        std::int64_t rate;
        std::int64_t dust;
        std::int64_t gain;
        bool converts;
        std::int64_t stars;
        std::int64_t dustDelta;
    };
    // Dust held plus dust gained is divided by the rate. With 80 held and 350 gained, 430 gives 4
    // stars and leaves 30, so dust changes by 30 - 80 = -50. A spend or a gain of 0 converts
    // nothing even with 500 held, and rate 0 leaves the gain as it is.
    const Case cases[] = {
        {"below the rate", 100, 20, 50, false, 0, 50},
        {"exactly the rate", 100, 50, 50, true, 1, -50},
        {"the worked example", 100, 80, 50, true, 1, -50},
        {"several rates", 100, 80, 350, true, 4, -50},
        {"a spend never converts", 100, 500, -50, false, 0, -50},
        {"nothing to convert", 100, 500, 0, false, 0, 0},
        {"rate 0 turns conversion off", 0, 500, 500, false, 0, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(c.dust, c.rate);
        // The gain goes in through delta and comes back as the net change of dust. Starting stars
        // at -1 shows that the call sets it to 0 when nothing converts.
        std::int64_t delta = c.gain;
        std::int64_t stars = -1;
        EXPECT_EQ(model->ValidateDustRate(delta, stars), c.converts);
        EXPECT_EQ(stars, c.stars);
        EXPECT_EQ(delta, c.dustDelta);
    }
}

TEST_F(BalanceModelTest, CalculateBalancePredictsWithoutChangingTheModel) {
    LogIn(80);
    TickAt(Start.AddMinutes(5).AddSeconds(30));
    // Dust comes in twice, 30 + 20 on top of the 80 held, and the 130 becomes one star and 30
    // dust. Hard is in both lists: 5 + 10 - 4 = 11.
    const std::vector<CurrencyValue> credit{
        {CurrencyType::Dust, 30}, {CurrencyType::Hard, 10}, {CurrencyType::Dust, 20}};
    const std::vector<CurrencyValue> debit{{CurrencyType::Energy, 2}, {CurrencyType::Hard, 4}};

    const auto predicted = model->CalculateBalance(credit, debit);
    EXPECT_EQ(predicted.UpdateTime, DateTime());
    // Star is named in neither list and is there because of the conversion. Token, which nothing
    // touches, is left out.
    ASSERT_EQ(predicted.CurrencyStates.size(), 4u);
    const auto& energy = predicted.CurrencyStates.at(CurrencyType::Energy);
    EXPECT_EQ(energy.Value(), 40) << "42 after regeneration, minus 2";
    EXPECT_EQ(energy.LastChargeTime(), Start.AddMinutes(4));
    EXPECT_EQ(energy.GetConfig(), model->GetCurrencyState(CurrencyType::Energy)->GetConfig());
    EXPECT_EQ(predicted.CurrencyStates.at(CurrencyType::Hard).Value(), 11);
    EXPECT_EQ(predicted.CurrencyStates.at(CurrencyType::Star).Value(), 3) << "80 + 50 dust make one star";
    const auto& dust = predicted.CurrencyStates.at(CurrencyType::Dust);
    EXPECT_EQ(dust.Value(), 30);
    EXPECT_EQ(dust.Rate(), 100);

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Hard), 5);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Star), 2);
    EXPECT_EQ(model->GetCurrencyValue(CurrencyType::Dust), 80);
    EXPECT_EQ(model->CalculateBalance({}, {}).CurrencyStates.size(), 0u);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Balance::Testing
