/*
 * Follows a deeplink from its text parameters to the reward or purchase it asks for. The first
 * tests give DeeplinkService recording handles and check how the action picks a handle and how
 * errors are logged. The later ones use the real handles over fake services, where timing matters:
 * rewards are held in order until SetReady, while a purchase waits for the status of its service
 * and a newer one takes its place. Failures show up as error lines in the captured log, not as
 * exceptions out of Execute.
 */
#include "flow/deeplink/DeeplinkService.h"
#include "flow/deeplink/PurchaseDeeplinkHandle.h"
#include "flow/deeplink/RewardDeeplinkHandle.h"
#include "platform/core/Exceptions.h"
#include "tests/flow/deeplink/DeeplinkTestDoubles.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Deeplink::Testing {
namespace {

using Platform::Core::ConsoleLevel;
using Purchase::PurchaseServiceStatus;

// A handle that records what reaches it, and throws when asked to.
class RecordingHandle final : public IDeeplinkHandle {
public:
    explicit RecordingHandle(DeeplinkAction action) : _action(action) {}
    DeeplinkAction Action() const override { return _action; }
    void Execute(const DeeplinkParameters& deeplink) override {
        // Recorded before the throw, so a failing call counts as executed too.
        executed.push_back(deeplink);
        if (fail) {
            throw std::runtime_error("handle failed");
        }
    }

    std::vector<DeeplinkParameters> executed;
    bool fail = false;

private:
    DeeplinkAction _action;
};

TEST(DeeplinkServiceTest, TheActionIsMatchedWithoutCaseAndOnlyDefinedNamesOrValuesAreAccepted) {
    struct Case {
        std::optional<std::string> action;
        std::optional<DeeplinkAction> handled;
        const char* error;
    };
    // Digits are accepted when they are the value of a defined action, so 0 is Purchase, 1 is
    // Reward and 2 is refused. The twenty nines do not fit in 64 bits and must end in the same
    // error, not wrap round to a valid value. Spaces are not trimmed, which is why the message for
    // " reward" has two of them after the colon. An empty action and an absent one have different
    // messages.
    const Case cases[] = {
        {"Reward", DeeplinkAction::Reward, nullptr},
        {"reward", DeeplinkAction::Reward, nullptr},
        {"rEwArD", DeeplinkAction::Reward, nullptr},
        {"PURCHASE", DeeplinkAction::Purchase, nullptr},
        {"0", DeeplinkAction::Purchase, nullptr},
        {"1", DeeplinkAction::Reward, nullptr},
        {"2", std::nullopt, "Failed to parse deeplink action type: 2"},
        {"-1", std::nullopt, "Failed to parse deeplink action type: -1"},
        {"99999999999999999999", std::nullopt, "Failed to parse deeplink action type: 99999999999999999999"},
        {"Reward,Purchase", std::nullopt, "Failed to parse deeplink action type: Reward,Purchase"},
        {" reward", std::nullopt, "Failed to parse deeplink action type:  reward"},
        {"rewards", std::nullopt, "Failed to parse deeplink action type: rewards"},
        {"", std::nullopt, "Failed to parse deeplink action type: "},
        {std::nullopt, std::nullopt, "Failed to get deeplink action type"},
    };
    for (const auto& c : cases) {
        // Log, handles and service are new for each row, so the counts below start at zero.
        Platform::Testing::LogCapture log;
        auto reward = std::make_shared<RecordingHandle>(DeeplinkAction::Reward);
        auto purchase = std::make_shared<RecordingHandle>(DeeplinkAction::Purchase);
        DeeplinkService service({purchase, reward});
        DeeplinkParameters deeplink{{"rewardId", "r1"}};
        // A row without an action leaves the key out altogether instead of storing an empty text.
        if (c.action) {
            deeplink["action"] = *c.action;
        }
        service.Execute(deeplink);
        const auto label = c.action.value_or("<none>");
        // An empty optional equals neither action, so the error rows expect 0 calls on both
        // handles.
        EXPECT_EQ(reward->executed.size(), c.handled == DeeplinkAction::Reward ? 1u : 0u) << label;
        EXPECT_EQ(purchase->executed.size(), c.handled == DeeplinkAction::Purchase ? 1u : 0u) << label;
        if (c.handled) {
            const auto& handle = *c.handled == DeeplinkAction::Reward ? reward : purchase;
            EXPECT_EQ(handle->executed[0], deeplink) << label << ": the handle gets every parameter";
            EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u) << label;
        } else {
            EXPECT_EQ(log.Count(ConsoleLevel::Error), 1u) << label;
            EXPECT_TRUE(log.Contains(std::string("[Deeplink] ") + c.error)) << label;
        }
    }
}

TEST(DeeplinkServiceTest, AnActionWithoutAHandleOrAFailingHandleIsLoggedAndTheNextDeeplinkStillWorks) {
    Platform::Testing::LogCapture log;
    auto reward = std::make_shared<RecordingHandle>(DeeplinkAction::Reward);
    DeeplinkService service({reward});

    // The action is a valid one, but only Reward has a handle here. The message shows the name of
    // the parsed action, Purchase, not the lower-case text that came in.
    service.Execute({{"action", "purchase"}, {"productId", "p1"}});
    EXPECT_TRUE(log.Contains("Not implemented handle for deeplink action type: Purchase"));

    reward->fail = true;
    service.Execute({{"action", "reward"}, {"rewardId", "r1"}});
    EXPECT_TRUE(log.Contains("handle failed"));
    reward->fail = false;
    service.Execute({{"action", "reward"}, {"rewardId", "r2"}});
    // Both r1, which threw, and r2 were recorded. The 2 errors are the action without a handle and
    // the failed r1; r2 adds none.
    EXPECT_EQ(reward->executed.size(), 2u);
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 2u);
}

// The action alone selects the handle, so a second one for the same action would be ambiguous. The
// constructor throws, before any deeplink can arrive.
TEST(DeeplinkServiceTest, TwoHandlesOfOneActionAreRefused) {
    EXPECT_THROW(DeeplinkService({std::make_shared<RecordingHandle>(DeeplinkAction::Reward),
                                  std::make_shared<RecordingHandle>(DeeplinkAction::Reward)}),
                 Platform::Core::ArgumentException);
}

// The handles behind the service, as the project context binds them.
class DeeplinkHandlesTest : public ::testing::Test {
protected:
    // Goes through the service, so the action is parsed and dispatched as for a real deeplink.
    void Reward(const std::string& rewardId) { service.Execute({{"action", "reward"}, {"rewardId", rewardId}}); }

    Platform::Testing::LogCapture log;
    std::shared_ptr<FakeRewardService> rewards = std::make_shared<FakeRewardService>();
    std::shared_ptr<FakePurchaseService> purchases = std::make_shared<FakePurchaseService>();
    // Kept as a member besides being handed to the service, because the tests call SetReady on the
    // handle itself. It must stay below rewards and above service, whose initialiser uses it.
    std::shared_ptr<RewardDeeplinkHandle> rewardHandle = std::make_shared<RewardDeeplinkHandle>(rewards);
    DeeplinkService service{{std::make_shared<PurchaseDeeplinkHandle>(purchases), rewardHandle}};
};

TEST_F(DeeplinkHandlesTest, RewardsWaitForTheLogInAndThenGoOutInTheirOrder) {
    Reward("r1");
    Reward("r2");
    EXPECT_TRUE(rewards->processed.empty()) << "nothing before the log-in";

    rewardHandle->SetReady();
    EXPECT_EQ(rewards->processed, (std::vector<std::string>{"r1", "r2"}));

    // Ready for good: at once from now on, and a later log-in fetches nothing twice.
    Reward("r3");
    // The queue was emptied by the first call, so r1 and r2 must not go out again, and r3 was
    // already passed on directly.
    rewardHandle->SetReady();
    EXPECT_EQ(rewards->processed, (std::vector<std::string>{"r1", "r2", "r3"}));
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);
}

TEST_F(DeeplinkHandlesTest, AHeldRewardThatFailsDoesNotKeepTheOthers) {
    // The fake notes an id before it throws, so r1 still appears in processed. That r2 follows
    // shows that the failure is caught for each held reward and does not end the loop.
    rewards->failing = {"r1"};
    Reward("r1");
    Reward("r2");
    rewardHandle->SetReady();
    EXPECT_EQ(rewards->processed, (std::vector<std::string>{"r1", "r2"}));
    EXPECT_TRUE(log.Contains("reward r1 failed"));
}

TEST_F(DeeplinkHandlesTest, PurchasesWaitForTheServiceAndAtMostOneComesOfTheWaitingOnes) {
    struct Case {
        const char* name;
        PurchaseServiceStatus before;
        std::vector<std::string> deeplinks;
        std::optional<PurchaseServiceStatus> then;
        std::vector<std::string> purchased;
        const char* error;
    };
    // An unset fourth value means that the status at the start already decides. With two waiting
    // ids the later replaces the earlier: p1 then p2 during Init buys only p2 on Ready.
    // NotAvailable ends the wait with an error, whether it is there from the start or comes later.
    const Case cases[] = {
        {"ready", PurchaseServiceStatus::Ready, {"p1"}, std::nullopt, {"p1"}, nullptr},
        {"ready later", PurchaseServiceStatus::Init, {"p1"}, PurchaseServiceStatus::Ready, {"p1"}, nullptr},
        {"two while starting", PurchaseServiceStatus::Init, {"p1", "p2"}, PurchaseServiceStatus::Ready, {"p2"}, nullptr},
        {"never available", PurchaseServiceStatus::Init, {"p1"}, PurchaseServiceStatus::NotAvailable, {},
         "Failed to execute deeplink purchase: p1"},
        {"not available at all", PurchaseServiceStatus::NotAvailable, {"p1"}, std::nullopt, {},
         "Failed to execute deeplink purchase: p1"},
    };
    for (const auto& c : cases) {
        log.Clear();
        // The handle under test is built directly on this new fake, so each row begins with its
        // own status and an empty purchase list.
        purchases = std::make_shared<FakePurchaseService>(c.before);
        PurchaseDeeplinkHandle handle(purchases);
        for (const auto& productId : c.deeplinks) {
            handle.Execute({{"productId", productId}});
        }
        if (c.then) {
            EXPECT_TRUE(purchases->purchased.empty()) << c.name << ": nothing bought while the service starts";
            purchases->SetStatus(*c.then);
        }
        EXPECT_EQ(purchases->purchased, c.purchased) << c.name;
        // The handle is expected to ask for the purchase without passing a callback.
        EXPECT_EQ(purchases->withCallback, 0) << c.name;
        EXPECT_EQ(log.Count(ConsoleLevel::Error), c.error ? 1u : 0u) << c.name;
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error)) << c.name;
        }
        // The wait is over: another change of the status buys nothing more.
        purchases->SetStatus(PurchaseServiceStatus::Init);
        // The fake raises StatusChanged only when the value differs, so a row that ended on Ready
        // has to pass through Init first. That way Ready is raised again in every row, and a
        // handle still listening would buy a second time.
        purchases->SetStatus(PurchaseServiceStatus::Ready);
        EXPECT_EQ(purchases->purchased, c.purchased) << c.name;
        EXPECT_FALSE(handle.WaitingProductId()) << c.name;
    }
}

TEST_F(DeeplinkHandlesTest, AMissingOrEmptyIdAndAMissingServiceEndInAnErrorLine) {
    struct Case {
        const char* name;
        DeeplinkParameters deeplink;
        const char* error;
    };
    RewardDeeplinkHandle noRewards(nullptr);
    PurchaseDeeplinkHandle noPurchases(nullptr);
    // Until it is ready the handle only holds rewards, and the missing service would not be
    // noticed by the Execute below.
    noRewards.SetReady();
    rewardHandle->SetReady();
    // Unlike the action's value, parameter names are matched with case: productid does not count
    // as productId.
    const Case cases[] = {
        {"no reward id", {{"action", "reward"}}, "Failed to get deeplink rewardId"},
        {"empty reward id", {{"action", "reward"}, {"rewardId", ""}}, "Failed to get deeplink rewardId"},
        {"no product id", {{"action", "purchase"}, {"productid", "p1"}}, "Failed to get deeplink purchase productId"},
    };
    for (const auto& c : cases) {
        log.Clear();
        service.Execute(c.deeplink);
        EXPECT_EQ(log.Count(ConsoleLevel::Error), 1u) << c.name;
        EXPECT_TRUE(log.Contains(c.error)) << c.name;
    }
    EXPECT_TRUE(rewards->processed.empty());

    log.Clear();
    noRewards.Execute({{"rewardId", "r1"}});
    noPurchases.Execute({{"productId", "p1"}});
    EXPECT_TRUE(log.Contains("Failed to execute deeplink reward: r1"));
    EXPECT_TRUE(log.Contains("Failed to execute deeplink purchase: p1"));
}

} // namespace
} // namespace Quillmoor::Fablegrove::Deeplink::Testing
