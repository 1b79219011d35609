/*
 * Guards the analytics vocabulary by comparing each full list of constants with a second copy
 * written out here. Split turns the comma-separated text into strings, Texts turns the array of
 * constants into the same type, and comparing the two vectors checks spelling, order and
 * completeness at once. A new, renamed or moved constant therefore needs the same change in the
 * text and, when the number changes, in the expected size.
 */
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace Quillmoor::Fablegrove::Analytics;

namespace {

// Cuts at each comma and drops the spaces before an item, so "TS, TZ" gives TS and TZ. Each item
// needs a character other than a space, as substr throws std::out_of_range when the search finds
// none; an empty text gives an empty list.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        items.push_back(item.substr(item.find_first_not_of(' ')));
    }
    return items;
}

template <std::size_t N>
std::vector<std::string> Texts(const std::array<std::string_view, N>& constants) {
    // The braces choose the iterator-range constructor, which builds each std::string explicitly;
    // a string_view does not convert to a string implicitly.
    return {constants.begin(), constants.end()};
}

// The dashboards and the sinks match these texts exactly, so they are checked against the agreed lists.
TEST(AnalyticsVocabularyTest, EventNamesAreTheAgreedListInOrder) {
    const auto expected = Split(
        "User, SessionStart, SessionStart1, SessionStart2, AppLoading, AppLoadFailed, AppLoaded, MainSceneLoaded, "
        "AppLoadedDay0, AppLoadedDay1, AppLoadedDay3, AppLoadedDay7, AppLoadedDay14, AppLoadedDay28, "
        "MergeDownloading, MergeDownloaded, MergeDownloadFailed, LocationDownloading, LocationDownloaded, "
        "LocationDownloadFailed, SettingsOpened, MusicSet, SoundSet, LocationCompleted, MilestoneCompleted, "
        "BlockCompleted, QuestProgressed, QuestCompleted, QuestCompleted1, GoalAchieved, GoalAchieved1, GoalLost, "
        "MergeLoading, MergeLoaded, MergeLoadFailed, ItemMerged, ItemMergeFailed, ItemSold, ItemDropped, "
        "ItemUnlocked, ItemActivated, MergeExited, BlockerRemoved, GoalInfoOpened, ItemInfoOpened, AdventureOpened, "
        "CasualPlayPressed, CausalLoading, CasualLoaded, CasualLoadFailed, CasualLevelTried, CasualLevelCompleted, "
        "CasualLevelFailed, CasualBoosterUsed, CasualCompleted, CasualExitedAfterPause, CasualExited, CasualRetried, "
        "StoreOpened, StoreNoPurchaseClosed, StorePurchaseClosed, PurchaseStarted, PurchaseFailed, "
        "PurchaseCompleted, PurchaseCompleted1, NotEnoughHard, NotEnoughEnergy, NotEnoughToken, NotEnoughStar, "
        "NotEnoughDust");
    // A comma lost between two names would fuse them into one item; the size then falls to 69 and
    // the test stops before comparing the long lists.
    ASSERT_EQ(expected.size(), 70u);
    EXPECT_EQ(Texts(AnalyticsEventNames::All), expected);
    // These two spellings differ and both belong to the list, so each constant must keep its text
    // letter for letter.
    EXPECT_STREQ(AnalyticsEventNames::CausalLoading, "CausalLoading");
    EXPECT_STREQ(AnalyticsEventNames::CasualLoaded, "CasualLoaded");
}

TEST(AnalyticsVocabularyTest, DataKeysAreTheAgreedListInOrder) {
    const auto expected = Split(
        "TS, TZ, EventId, App, UserId, AppVersion, DeviceId, SessionId, Platform, PlatformDeviceId, PlatformAdId, "
        "ScreenResolution, Language, OS, OSVersion, DeviceModel, DeviceVendor, Book, BookProgress, BookMaxProgress, "
        "Block, Blocks, Quests, Quest, Location, Milestone, Energy, Hard, Token, Star, Dust, EnergyDelta, HardDelta, "
        "TokenDelta, StarDelta, DustDelta, CasualUnlocked, UnlockMinutes, UnlockTries, LoadTime, Error, GameState, "
        "Value, Item, Position, Count, Group, Modifier, ModifierLevel, FromItem, ToItem, ToModifier, ResultItem, "
        "ResultModifier, Activated, ExtraItem, ExtraModifier, Casual, Level, Booster, FreeLeft, ProductId, "
        "StoreProductId, PurchaseId, RequiredValue");
    ASSERT_EQ(expected.size(), 65u);
    EXPECT_EQ(Texts(AnalyticsDataKeys::All), expected);
    // The single constants are C strings, as EXPECT_STREQ needs, while All holds string views.
    EXPECT_STREQ(AnalyticsDataKeys::EventId, "EventId");
}

} // namespace
