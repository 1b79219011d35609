/*
 * Checks which engagement events go out when a currency runs short or energy runs low. Handles
 * listen to a real balance model or service and send through the engagement service to a fake
 * library, whose recorded events the tests read back. The out-of-currency handle belongs to the
 * fixture, while the low-energy handle is made inside its test, since it remembers whether energy
 * was high enough before. Handles are initialized after the services they use and disposed before
 * them.
 */
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/swrve/LowOnEnergySwrveHandle.h"
#include "economy/swrve/OutOfCurrencySwrveHandle.h"
#include "flow/deeplink/DeeplinkService.h"
#include "flow/swrve/SwrveService.h"
#include "flow/user/UserModel.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "platform/engagement/FakeEngagementSdk.h"
#include "tests/economy/balance/BalanceTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Swrve::Testing {
namespace {

using Balance::CurrencyType;

// The two currency handles on a real balance, sending through the engagement service to a scripted library.
class SwrveHandlesTest : public Balance::Testing::ClockTest {
protected:
    SwrveHandlesTest() {
        // The model comes before the balance service built on it, and each service gets its
        // analytics before it is initialized. The destructor goes through the same list backwards,
        // after the handle has let go.
        for (auto* service : std::initializer_list<Common::AService*>{model.get(), balance.get(), swrve.get()}) {
            service->Inject(analytics);
            service->Initialize();
        }
        model->SetBalanceConfig({{CurrencyType::Energy, Balance::Testing::Config(Balance::Testing::TwoMinutes)}});
        outOf.Init(swrve);
        outOf.Initialize();
    }
    ~SwrveHandlesTest() override {
        outOf.Dispose();
        for (auto* service : std::initializer_list<Common::AService*>{swrve.get(), balance.get(), model.get()}) {
            service->Dispose();
        }
    }

    // Reading the names also checks that no event carries a payload. One that does fails the test,
    // yet its name is still returned.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const auto& [name, payload] : sdk->events) {
            names.push_back(name);
            EXPECT_TRUE(payload.empty()) << name;
        }
        return names;
    }

    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    // Members are built in the order they are declared: balance takes model, swrve takes sdk and
    // outOf takes balance. None of them may move above what it is built from.
    std::shared_ptr<Balance::BalanceModel> model = std::make_shared<Balance::BalanceModel>(clock);
    std::shared_ptr<Balance::BalanceService> balance = std::make_shared<Balance::BalanceService>(model);
    std::shared_ptr<Platform::Engagement::FakeEngagementSdk> sdk =
        std::make_shared<Platform::Engagement::FakeEngagementSdk>();
    std::shared_ptr<SwrveService> swrve = std::make_shared<SwrveService>(
        std::make_shared<Deeplink::DeeplinkService>(std::vector<std::shared_ptr<Deeplink::IDeeplinkHandle>>{}),
        std::make_shared<Common::DefaultJsonSerializer>(), std::make_shared<User::UserModel>(),
        std::make_shared<LoadingScreen::LoadingScreenService>(nullptr, LoadingScreen::LoadingScreenService::Config{}),
        std::make_shared<SwrveAnalyticsTracer>(), sdk);
    OutOfCurrencySwrveHandle outOf{balance};
};

TEST_F(SwrveHandlesTest, AShortageOfEnergyHardOrTokenIsAnOutOfEvent) {
    for (const auto type : {CurrencyType::Energy, CurrencyType::Hard, CurrencyType::Star, CurrencyType::Token,
                            CurrencyType::Dust}) {
        // Raised directly, without touching the balance, so only the handle's choice of currencies
        // is tested. Star and Dust pass without an event.
        balance->NotEnoughCurrency.Raise(type);
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"OutOf.Energy", "OutOf.Hard", "OutOf.Token"}));
}

TEST_F(SwrveHandlesTest, LowOnEnergyGoesOutOnceEachTimeTheEnergyFallsFromSixOrMoreIntoOneToFive) {
    struct Case {
        // The levels energy reaches in turn, starting from 0, and below them the number of events
        // expected by the end.
        std::vector<std::int64_t> energies;
        std::size_t sent;
    };
    const Case cases[] = {
        {{7, 5}, 1},        // falls into the low range: once
        {{7, 5, 4}, 1},     // staying low: nothing more
        {{7, 4, 8, 3}, 2},  // back above and down again: again
        {{7, 0}, 0},        // down to nothing is not "low"
        {{6, 5}, 1},        // six counts as enough
        {{5, 4, 3}, 0},     // never had enough
        {{9, 7, 6}, 0},     // still enough
    };
    for (const auto& c : cases) {
        sdk->events.clear();
        // From 0, with a fresh handle that was never armed.
        model->AdjustCurrencyValue(CurrencyType::Energy, -model->GetCurrencyValue(CurrencyType::Energy));
        // Made after the drop to 0, so it does not see that change and keeps nothing from the case
        // before.
        LowOnEnergySwrveHandle handle(model);
        handle.Init(swrve);
        handle.Initialize();
        std::int64_t energy = 0;
        for (const auto target : c.energies) {
            // The model takes a difference, not a level: 7, 4, 8, 3 is applied as +7, -3, +4, -5.
            // The falls to 4 and to 3 each send one event, because 8 lies between them.
            model->AdjustCurrencyValue(CurrencyType::Energy, target - energy);
            energy = target;
        }
        EXPECT_EQ(sdk->events.size(), c.sent) << ::testing::PrintToString(c.energies);
        handle.Dispose();
    }
    // Other currencies never count.
    sdk->events.clear();
    LowOnEnergySwrveHandle handle(model);
    handle.Init(swrve);
    handle.Initialize();
    // Hard goes to 7 and then to 4, a path that would send one event if it were energy.
    model->AdjustCurrencyValue(CurrencyType::Hard, 7);
    model->AdjustCurrencyValue(CurrencyType::Hard, -3);
    EXPECT_TRUE(sdk->events.empty());
    handle.Dispose();
}

} // namespace
} // namespace Quillmoor::Fablegrove::Swrve::Testing
