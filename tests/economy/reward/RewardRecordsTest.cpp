/*
 * Checks reward records as plain data: JSON is parsed into RewardData, put through existence
 * checks, merging and the choice of a dialog, and the outcome is compared as serialized JSON or as
 * the compact text of Describe. No container, clock or server takes part, and each test builds its
 * own values. The code under test receives parsed records by pointer or reference, so a record has
 * to stay alive while a call reads it.
 */
#include "economy/games/GameExtensions.h"
#include "economy/reward/RewardData.h"
#include "economy/reward/RewardExtensions.h"
#include "economy/reward/RewardResponses.h"
#include "economy/reward/RewardService.h"
#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"
#include "tests/economy/reward/RewardTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Reward::Testing {
namespace {

using Games::GameExtensions;
using Games::GameUnlockReward;

RewardData Read(const std::string& json) {
    return Platform::Json::Deserialize<RewardData>(json);
}

TEST(RewardDataTest, AListMissingFromTheJsonStaysAbsentAndAnEmptyOneStaysEmpty) {
    const auto none = Read("{}");
    // The accessors yield optionals, so this asks whether a list is present, not whether it has
    // entries.
    EXPECT_FALSE(none.Currency() || none.GameUnlock() || none.Items());
    EXPECT_EQ(Platform::Json::Serialize(none), "{}");

    // A present but empty list must survive the round trip as [], while the Has checks look at the
    // content and stay false.
    const auto empty = Read(R"({"currency":[],"gameUnlock":[],"items":[]})");
    ASSERT_TRUE(empty.Currency() && empty.GameUnlock() && empty.Items());
    EXPECT_FALSE(empty.HasCurrency() || empty.HasGameUnlock() || empty.HasItems());
    EXPECT_EQ(Platform::Json::Serialize(empty), R"({"currency":[],"gameUnlock":[],"items":[]})");
    // Absent and empty differ only in the JSON; the counts and the existence check treat both as
    // no reward.
    for (const auto* reward : {&none, &empty}) {
        EXPECT_EQ(reward->CurrencyCount() + reward->GameUnlockCount() + reward->ItemsCount(), 0);
        EXPECT_FALSE(RewardExtensions::Exists(reward));
    }

    // The keys stand in the order the serializer writes them, so the last check can be an exact
    // string comparison.
    const auto full = Read(R"({"currency":[{"type":"energy","value":5},{"type":"dust","value":3}],)"
                           R"("gameUnlock":[{"gameId":"potions","tempUnlockMinutes":30,"tempUnlockTries":2}],)"
                           R"("items":[{"id":"bomb","count":2}]})");
    EXPECT_EQ(full.CurrencyCount(), 2);
    EXPECT_EQ(full.GameUnlockCount(), 1);
    EXPECT_EQ(full.ItemsCount(), 1);
    // The text puts items before game unlocks, while the JSON has gameUnlock before items.
    EXPECT_EQ(Describe(full), "Energy 5, Dust 3 | bomb x2 | potions 30m 2t");
    EXPECT_EQ(Platform::Json::Serialize(full),
              R"({"currency":[{"type":"energy","value":5},{"type":"dust","value":3}],)"
              R"("gameUnlock":[{"gameId":"potions","tempUnlockMinutes":30,"tempUnlockTries":2}],)"
              R"("items":[{"id":"bomb","count":2}]})");
}

TEST(RewardDataTest, ARewardExistsWithAnyCurrencyItemOrGameUnlock) {
    // One row for each kind of content, each enough by itself, and one row with lists that hold
    // nothing.
    const struct {
        const char* json;
        bool exists;
    } cases[] = {
        {R"({"currency":[{"type":"star","value":1}]})", true},
        {R"({"items":[{"id":"bomb","count":1}]})", true},
        {R"({"gameUnlock":[{"gameId":"potions","tempUnlockTries":1}]})", true},
        {R"({"currency":[],"items":[]})", false},
    };
    for (const auto& c : cases) {
        const auto reward = Read(c.json);
        EXPECT_EQ(RewardExtensions::Exists(&reward), c.exists) << c.json;
    }
    // A null reward simply does not exist here; a null inside a list to be merged is an error
    // instead.
    EXPECT_FALSE(RewardExtensions::Exists(nullptr));
}

TEST(RewardDataTest, AGameUnlockIsTemporaryWithMinutesOrTries) {
    // The arguments are the game id, the minutes and the tries. Either number above zero makes the
    // unlock temporary.
    EXPECT_TRUE(GameUnlockReward::Create("a", 1, 0).IsTempUnlocked());
    EXPECT_TRUE(GameUnlockReward::Create("a", 0, 1).IsTempUnlocked());
    EXPECT_FALSE(GameUnlockReward::Create("a", 0, 0).IsTempUnlocked());
    EXPECT_EQ(Platform::Json::Serialize(GameUnlockReward::Create("a", 30, 2)),
              R"({"gameId":"a","tempUnlockMinutes":30,"tempUnlockTries":2})")
        << "whether it is temporary is not written";
}

TEST(RewardMergeTest, MergingAddsCurrenciesAndItemsAndKeepsTheLargestMinutesAndTriesPerGame) {
    // The first two rewards name Hard and Star in opposite order, so the order of the merged text
    // shows which reward was read first. For game a the results are max(30, 10) = 30 minutes and
    // max(0, 3) = 3 tries, one from each side.
    const auto a = Read(R"({"currency":[{"type":"hard","value":2},{"type":"star","value":1}],)"
                        R"("items":[{"id":"bomb","count":1}],)"
                        R"("gameUnlock":[{"gameId":"a","tempUnlockMinutes":30,"tempUnlockTries":0}]})");
    const auto b = Read(R"({"currency":[{"type":"star","value":4},{"type":"hard","value":1}],)"
                        R"("items":[{"id":"rocket","count":2},{"id":"bomb","count":3}],)"
                        R"("gameUnlock":[{"gameId":"a","tempUnlockMinutes":10,"tempUnlockTries":3}]})");
    // The minutes are left out on purpose: they read as 0, which the expected "b 0m 1t" shows.
    const auto c = Read(R"({"gameUnlock":[{"gameId":"b","tempUnlockTries":1}]})");
    const struct {
        std::vector<const IRewardData*> rewards;
        const char* merged;
    } cases[] = {
        {{&a, &b, &c}, "Hard 3, Star 5 | bomb x4, rocket x2 | a 30m 3t, b 0m 1t"},
        // The larger minutes and the larger tries, even when they come from different rewards.
        {{&b, &a}, "Star 5, Hard 3 | rocket x2, bomb x4 | a 30m 3t"},
        {{&c}, " |  | b 0m 1t"},
        {{}, ""},
    };
    // Merged entries keep the place where their type or id first occurs. With unlocks alone the
    // text still has both separators around an empty item part, and merging no rewards gives an
    // empty text instead of a failure.
    for (const auto& entry : cases) {
        EXPECT_EQ(Describe(RewardExtensions::Merge(entry.rewards)), entry.merged) << entry.merged;
    }
    EXPECT_EQ(Describe(RewardExtensions::Merge(a, c)), "Hard 2, Star 1 | bomb x1 | a 30m 0t, b 0m 1t");
    EXPECT_EQ(Describe(a), "Hard 2, Star 1 | bomb x1 | a 30m 0t") << "the sources are left as they were";

    // One null entry fails the whole merge; it is not skipped in favour of the rewards beside it.
    const std::vector<const IRewardData*> withHole{&a, nullptr};
    EXPECT_THROW(RewardExtensions::Merge(withHole), Platform::Core::ArgumentNullException);
}

TEST(RewardMergeTest, EveryListOfAMergeIsThereEvenWhenNoRewardHadOne) {
    const auto currencyOnly = Read(R"({"currency":[{"type":"energy","value":5}]})");
    // The same reward is passed twice and counts twice, 5 + 5 = 10: sources are not deduplicated
    // by address.
    const auto merged = RewardExtensions::Merge({&currencyOnly, &currencyOnly});
    ASSERT_TRUE(merged.Items() && merged.GameUnlock()) << "empty, not absent";
    EXPECT_TRUE(merged.Items()->empty());
    EXPECT_TRUE(merged.GameUnlock()->empty());
    EXPECT_EQ(Platform::Json::Serialize(merged),
              R"({"currency":[{"type":"energy","value":10}],"gameUnlock":[],"items":[]})");
}

TEST(RewardMergeTest, GameUnlocksMergeOnlyWithinOneGame) {
    const std::vector<GameUnlockReward> sameGame{GameUnlockReward::Create("a", 30, 0),
                                                 GameUnlockReward::Create("a", 10, 3)};
    // Minutes and tries are maximised separately, so the result 30 and 3 equals neither of the two
    // sources.
    EXPECT_EQ(GameExtensions::Merge(sameGame), GameUnlockReward::Create("a", 30, 3));

    // Game a now occurs twice and b once. MergeDistinct groups them by id, whereas Merge refuses
    // the mixture.
    auto mixed = sameGame;
    mixed.push_back(GameUnlockReward::Create("b", 5, 1));
    const auto distinct = GameExtensions::MergeDistinct(mixed);
    ASSERT_EQ(distinct.size(), 2u);
    EXPECT_EQ(distinct[0], GameUnlockReward::Create("a", 30, 3)) << "a first, where it first occurs";
    EXPECT_EQ(distinct[1], GameUnlockReward::Create("b", 5, 1));

    // Turns the exception into its message, so the wording can be compared. Only an
    // ArgumentException is caught; another type would escape and fail the test.
    const auto failure = [](auto call) {
        try {
            call();
        } catch (const Platform::Core::ArgumentException& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    // The message names each id once, although a stands in the list twice.
    EXPECT_EQ(failure([&] { GameExtensions::Merge(mixed); }), "Failed to merge rewards with different game ids: a,b");
    // Unlike a merge of whole rewards, which accepts an empty list, a merge within one game needs
    // at least one unlock.
    EXPECT_EQ(failure([] { GameExtensions::Merge(std::vector<GameUnlockReward>{}); }), "Empty source");
    EXPECT_THROW(GameExtensions::Merge(nullptr), Platform::Core::ArgumentNullException);
    EXPECT_THROW(GameExtensions::MergeDistinct(nullptr), Platform::Core::ArgumentNullException);
}

TEST(RewardDialogAddressTest, OneCurrencyOfEnergyOrHardHasItsOwnDialogAndEverythingElseTheGenericOne) {
    // The choice goes by currency types and not by entries: 20 and 30 Energy are still one
    // currency. Empty item and unlock lists do not count, but a single item or unlock beside the
    // currency leads to the generic dialog.
    const struct {
        const char* reward;
        const char* address;
    } cases[] = {
        {R"({"currency":[{"type":"energy","value":50}]})", "EnergyRewardDialog"},
        {R"({"currency":[{"type":"energy","value":20},{"type":"energy","value":30}]})", "EnergyRewardDialog"},
        {R"({"currency":[{"type":"hard","value":5}],"items":[],"gameUnlock":[]})", "HardRewardDialog"},
        {R"({"currency":[{"type":"energy","value":50},{"type":"hard","value":5}]})", "GenericRewardDialog"},
        {R"({"currency":[{"type":"energy","value":50}],"items":[{"id":"bomb","count":1}]})", "GenericRewardDialog"},
        {R"({"currency":[{"type":"energy","value":50}],"gameUnlock":[{"gameId":"a","tempUnlockTries":1}]})",
         "GenericRewardDialog"},
        {R"({"currency":[{"type":"star","value":3}]})", "GenericRewardDialog"},
        {R"({"items":[{"id":"bomb","count":1}]})", "GenericRewardDialog"},
    };
    for (const auto& c : cases) {
        // Compares the characters of the two C strings; a plain equality check would compare their
        // pointers.
        EXPECT_STREQ(RewardService::DialogAddress(Read(c.reward)), c.address) << c.reward;
    }
}

TEST(RewardResponseTest, AReplyLeavesOutWhatTheServerDidNotSend) {
    const auto nothing = Platform::Json::Deserialize<GetRewardResponse>("{}");
    EXPECT_FALSE(nothing.Balance || nothing.Inventory || nothing.Reward);
    // The balance has no currencies and the inventory no items, yet both count as sent: presence
    // of the object decides, not its content.
    const auto granted = Platform::Json::Deserialize<GetRewardResponse>(
        R"({"balance":{"currencyStates":{}},"inventory":{"items":[]},"reward":{"currency":[{"type":"hard","value":1}]}})");
    ASSERT_TRUE(granted.Balance && granted.Inventory && granted.Reward);
    EXPECT_EQ(Describe(*granted.Reward), "Hard 1");
}

} // namespace
} // namespace Quillmoor::Fablegrove::Reward::Testing
