/*
 * Runs BalanceService over a real BalanceModel, with a fake analytics service, a captured log and
 * a game clock that the tests set by hand. A test starts from the balances that LogIn installs,
 * acts through the service, and then compares the model's values, the analytics events and the log
 * lines. Shortages raised by the service and adjustments raised by the model are written as text
 * into one shared list, so their order relative to each other can be checked as well. Regeneration
 * follows the tick that a test sets, so the numbers do not depend on how long the test runs.
 */
#include "economy/balance/BalanceService.h"

#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/NotEnoughCurrencyException.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Balance::Testing {
namespace {

using Analytics::AnalyticsValue;

// After the log-in: Energy 10 (refilling every two minutes up to 50), Hard 5, Star 2, Token 0, Dust 80 at
// 100 per star.
class BalanceServiceTest : public ClockTest {
protected:
    // Analytics goes in before Initialize, and both subscriptions are made after the log-in, so
    // the event list holds nothing that the log-in itself raised.
    BalanceServiceTest() {
        model->AService::Inject(analytics);
        service->AService::Inject(analytics);
        model->Initialize();
        service->Initialize();
        LogIn(100);
        shortages = service->NotEnoughCurrency.Subscribe(
            [this](CurrencyType type) { events.push_back("shortage " + ToString(type)); });
        adjustments = model->CurrencyAdjusted.Subscribe([this](CurrencyType type, std::int64_t delta) {
            events.push_back("adjusted " + ToString(type) + " " + std::to_string(delta));
        });
    }
    // The service goes first because it was built on the model, the reverse of the order in which
    // they were initialized.
    ~BalanceServiceTest() override {
        service->Dispose();
        model->Dispose();
    }

    // Can be called again in the middle of a test: the update is forced, so it replaces balances
    // that earlier steps changed even though its time is still Start. Energy alone gets a
    // configuration, so no other currency refills.
    void LogIn(std::int64_t dustRate) {
        model->SetBalanceConfig({{CurrencyType::Energy, Config(TwoMinutes, 50)}});
        BalanceState balance;
        balance.UpdateTime = Start;
        const std::pair<CurrencyType, std::int64_t> values[] = {
            {CurrencyType::Energy, 10}, {CurrencyType::Hard, 5}, {CurrencyType::Star, 2}, {CurrencyType::Token, 0}};
        for (const auto& [type, value] : values) {
            CurrencyState state;
            state.SetValue(value);
            state.SetLastChargeTime(Start);
            balance.CurrencyStates.emplace(type, state);
        }
        CurrencyState dust;
        dust.SetValue(80);
        dust.SetRate(dustRate);
        balance.CurrencyStates.emplace(CurrencyType::Dust, dust);
        model->UpdateBalanceState(balance, true);
    }

    std::int64_t Value(CurrencyType type) { return model->GetCurrencyValue(type); }

    // Evaluates the stored statistic at the moment of the call, so a later balance change shows up
    // without publishing again. A missing key or a value that is not an integer throws and fails
    // the test.
    std::int64_t Stat(const std::string& key) {
        return std::get<std::int64_t>(analytics->Stats().at(key).Evaluate().Raw());
    }

    // Declared ahead of the model and the service, so it is constructed before them and destroyed
    // after them.
    Platform::Testing::LogCapture log;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<BalanceModel> model = std::make_shared<BalanceModel>(clock);
    std::shared_ptr<BalanceService> service = std::make_shared<BalanceService>(model);
    std::vector<std::string> events;
    // Both subscriptions come after the list their handlers write to, so they are destroyed before
    // it.
    Platform::Core::Subscription shortages;
    Platform::Core::Subscription adjustments;
};

TEST_F(BalanceServiceTest, SpendingEverythingSucceedsAndOneMoreIsAShortage) {
    // Spending exactly the balance is allowed: 5 - 5 leaves 0. The refusal starts at one unit
    // more.
    EXPECT_TRUE(service->TryUseCurrencyValue(CurrencyType::Hard, 5));
    EXPECT_EQ(Value(CurrencyType::Hard), 0);
    EXPECT_EQ(log.Count("[Balance] Balance adjusted: type=Hard, adjustedByValue=-5"), 1u);
    EXPECT_EQ(events, std::vector<std::string>{"adjusted Hard -5"});
    events.clear();

    EXPECT_TRUE(service->TryUseCurrencyValue(CurrencyValue(CurrencyType::Energy, 10)));
    // The tick has not moved since the log-in, so no Energy has come back between the two spends,
    // and 1 is more than the 0 that is left.
    EXPECT_FALSE(service->TryUseCurrencyValue(CurrencyValue(CurrencyType::Energy, 1)));
    EXPECT_EQ(Value(CurrencyType::Energy), 0);
    // The refused spend adds a shortage but no second adjustment.
    EXPECT_EQ(events, (std::vector<std::string>{"adjusted Energy -10", "shortage Energy"}));
    EXPECT_EQ(log.Count("[Balance] Not enough currency: type=Energy, requiredValue=1"), 1u);
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "NotEnoughEnergy");
    const auto& properties = analytics->events[0].second;
    ASSERT_EQ(properties.size(), 1u);
    // The event carries the amount asked for, not the amount missing or the balance.
    EXPECT_EQ(std::get<std::int64_t>(properties.at("RequiredValue").Raw()), 1);
}

// Ties each currency to its own analytics event name. The amount of 1000 is above all the starting
// balances, the largest being Dust with 80, so each spend is refused.
TEST_F(BalanceServiceTest, EveryCurrencyHasItsShortageEvent) {
    const std::pair<CurrencyType, const char*> cases[] = {{CurrencyType::Energy, "NotEnoughEnergy"},
                                                          {CurrencyType::Hard, "NotEnoughHard"},
                                                          {CurrencyType::Star, "NotEnoughStar"},
                                                          {CurrencyType::Token, "NotEnoughToken"},
                                                          {CurrencyType::Dust, "NotEnoughDust"}};
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(name);
        // Emptied for each case, so the name check sees this currency's event alone.
        analytics->events.clear();
        EXPECT_FALSE(service->TryUseCurrencyValue(type, 1000));
        ASSERT_EQ(analytics->Names(), std::vector<std::string>{name});
        EXPECT_EQ(std::get<std::int64_t>(analytics->events[0].second.at("RequiredValue").Raw()), 1000);
    }
}

// AdjustCurrencyValue reports a shortage by throwing, where TryUseCurrencyValue returns false.
// Star holds 2, so -3 would leave -1: the balance stays at 2, and neither the shortage event nor
// analytics is touched.
TEST_F(BalanceServiceTest, ASpendBelowZeroIsRefusedWithoutAnyChange) {
    try {
        service->AdjustCurrencyValue(CurrencyType::Star, -3);
        FAIL() << "no exception";
    } catch (const NotEnoughCurrencyException& error) {
        EXPECT_EQ(error.GetCurrencyType(), CurrencyType::Star);
        EXPECT_STREQ(error.what(), "Not enough currency Star");
    }
    EXPECT_EQ(Value(CurrencyType::Star), 2);
    EXPECT_TRUE(events.empty()) << "the exception alone reports it";
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(BalanceServiceTest, ValidateReportsAShortageButChangesNothing) {
    // Four minutes at one unit per two minutes give 2 units, so Energy goes from 10 to 12 and a
    // check for exactly 12 passes.
    TickAt(Start.AddMinutes(4));
    EXPECT_TRUE(service->ValidateEnoughCurrency(CurrencyType::Energy, 12)) << "regenerated to 12";
    EXPECT_TRUE(service->ValidateEnoughCurrency(CurrencyValue(CurrencyType::Hard, 5)));
    EXPECT_TRUE(events.empty());

    IBalanceService& checks = *service;
    // Token stands at 0, so asking for 3 raises the same event, analytics entry and log line as a
    // refused spend, but takes nothing.
    EXPECT_FALSE(checks.ValidateEnoughCurrency(CurrencyType::Token, 3));
    EXPECT_EQ(events, std::vector<std::string>{"shortage Token"});
    EXPECT_EQ(analytics->Names(), std::vector<std::string>{"NotEnoughToken"});
    EXPECT_EQ(log.Count("Not enough currency: type=Token, requiredValue=3"), 1u);
    EXPECT_EQ(Value(CurrencyType::Token), 0);
}

// A grant is added to the Dust held, whole multiples of the rate become stars, and the rest stays
// as Dust. With 80 held and a grant of 350 the sum is 430: 4 stars, so Star goes from 2 to 6, and
// 30 Dust left, reported as an adjustment of 30 - 80 = -50. A rate of 0 skips the conversion, and
// a negative amount does so as well.
TEST_F(BalanceServiceTest, DustGrantsMakeStarsFirst) {
    struct Case {
        const char* name;
        std::int64_t rate;
        std::int64_t delta;
        std::int64_t stars;
        std::int64_t dust;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"below the rate only adds dust", 100, 10, 2, 90, {"adjusted Dust 10"}},
        {"passing the rate by several", 100, 350, 6, 30, {"adjusted Star 4", "adjusted Dust -50"}},
        {"a spend never converts", 100, -30, 2, 50, {"adjusted Dust -30"}},
        {"rate 0 only accumulates", 0, 500, 2, 580, {"adjusted Dust 500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores 80 Dust and 2 stars and sets this case's rate; the lists are cleared afterwards
        // so that they hold the grant alone.
        LogIn(c.rate);
        events.clear();
        log.Clear();
        service->AdjustCurrencyValue(CurrencyValue(CurrencyType::Dust, c.delta));
        EXPECT_EQ(Value(CurrencyType::Star), c.stars);
        EXPECT_EQ(Value(CurrencyType::Dust), c.dust);
        EXPECT_EQ(events, c.events);
    }
    // The stars' line comes first.
    LogIn(100);
    log.Clear();
    service->AdjustCurrencyValue(CurrencyType::Dust, 350);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].second.find("Balance adjusted: type=Star, adjustedByValue=4"), std::string::npos);
    EXPECT_NE(log.Lines()[1].second.find("Balance adjusted: type=Dust, adjustedByValue=-50"), std::string::npos);
}

// A ProductId statistic describes one adjustment. The service removes it after a grant, after a
// refused spend and when a subscriber throws, so it cannot be attached to the next adjustment.
TEST_F(BalanceServiceTest, TheProductIdGoesAfterEveryAdjustment) {
    const auto publish = [this] { analytics->Stats().insert_or_assign("ProductId", AnalyticsValue("bundle_1")); };

    publish();
    service->AdjustCurrencyValue(CurrencyType::Hard, 3);
    EXPECT_FALSE(analytics->Stats().contains("ProductId")) << "after a grant";

    publish();
    EXPECT_FALSE(service->TryUseCurrencyValue(CurrencyType::Hard, 100));
    EXPECT_FALSE(analytics->Stats().contains("ProductId")) << "after a refused spend";

    // A subscriber that fails mid-way: the failure still reaches the caller, and the id is gone all the same.
    auto failing = model->CurrencyStateUpdated.Subscribe(
        [](CurrencyType, const CurrencyState&) { throw std::runtime_error("view gone"); });
    publish();
    EXPECT_THROW(service->AdjustCurrencyValue(CurrencyType::Hard, 1), std::runtime_error);
    EXPECT_FALSE(analytics->Stats().contains("ProductId")) << "after a failure";
}

// TryUseCurrencyValue also catches exceptions that are not shortages: it logs them and returns
// false, while AdjustCurrencyValue lets the same exception through to its caller. A false result
// therefore does not by itself mean too little currency.
TEST_F(BalanceServiceTest, OtherFailuresOfASpendAreLoggedAndReturnFalse) {
    auto failing = model->CurrencyStateUpdated.Subscribe(
        [](CurrencyType, const CurrencyState&) { throw std::runtime_error("view gone"); });
    EXPECT_FALSE(service->TryUseCurrencyValue(CurrencyType::Hard, 1));
    EXPECT_EQ(log.Count("[Exception] [Balance] std::runtime_error: view gone"), 1u);
    EXPECT_TRUE(analytics->events.empty()) << "not a shortage";
    // Looks for the shortage alone; whether an adjustment was recorded before the subscriber threw
    // is left open.
    EXPECT_EQ(std::count(events.begin(), events.end(), "shortage Hard"), 0);
}

TEST_F(BalanceServiceTest, TheFiveBalancesAreLiveStatistics) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : analytics->Stats()) {
        keys.push_back(key);
        // The statistics are functions rather than stored numbers, which is what lets the later
        // reads see new balances.
        EXPECT_TRUE(value.IsFunction()) << key;
    }
    // The order is part of the check: Token comes before Star, and the keys are not alphabetical.
    EXPECT_EQ(keys, (std::vector<std::string>{"Energy", "Hard", "Token", "Star", "Dust"}));
    EXPECT_EQ(Stat("Hard"), 5);
    EXPECT_EQ(Stat("Dust"), 80);

    service->AdjustCurrencyValue(CurrencyType::Hard, 7);
    // Six minutes give 3 units, so Energy reads 10 + 3 = 13, while Hard shows the grant as 5 + 7 =
    // 12.
    TickAt(Start.AddMinutes(6));
    EXPECT_EQ(Stat("Hard"), 12);
    EXPECT_EQ(Stat("Energy"), 13) << "regenerated when read";
    EXPECT_EQ(Stat("Star"), 2);
    EXPECT_EQ(Stat("Token"), 0);
}

TEST_F(BalanceServiceTest, ServerBalancesAreNotForced) {
    // Puts the local change one second after the time that the server's balance below carries.
    clock->now = Start.AddSeconds(1);
    service->AdjustCurrencyValue(CurrencyType::Hard, 1);
    BalanceState older;
    older.UpdateTime = Start;
    CurrencyState hard;
    hard.SetValue(50);
    older.CurrencyStates.emplace(CurrencyType::Hard, hard);
    // The service passes the balance on without forcing it, so the older one is not taken: Hard
    // stays at 5 + 1 = 6 instead of becoming 50.
    service->UpdateBalanceState(older);
    EXPECT_EQ(Value(CurrencyType::Hard), 6);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Balance::Testing
