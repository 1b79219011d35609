#pragma once

#include <array>
#include <string_view>

namespace Quillmoor::Fablegrove::Analytics {

// clang-format off
// Each text is its own name, so the list is written once and both forms are made from it.
#define FG_ANALYTICS_EVENT_NAMES(X) \
    X(User) \
    X(SessionStart) \
    X(SessionStart1) \
    X(SessionStart2) \
    X(AppLoading) \
    X(AppLoadFailed) \
    X(AppLoaded) \
    X(MainSceneLoaded) \
    X(AppLoadedDay0) \
    X(AppLoadedDay1) \
    X(AppLoadedDay3) \
    X(AppLoadedDay7) \
    X(AppLoadedDay14) \
    X(AppLoadedDay28) \
    X(MergeDownloading) \
    X(MergeDownloaded) \
    X(MergeDownloadFailed) \
    X(LocationDownloading) \
    X(LocationDownloaded) \
    X(LocationDownloadFailed) \
    X(SettingsOpened) \
    X(MusicSet) \
    X(SoundSet) \
    X(LocationCompleted) \
    X(MilestoneCompleted) \
    X(BlockCompleted) \
    X(QuestProgressed) \
    X(QuestCompleted) \
    X(QuestCompleted1) \
    X(GoalAchieved) \
    X(GoalAchieved1) \
    X(GoalLost) \
    X(MergeLoading) \
    X(MergeLoaded) \
    X(MergeLoadFailed) \
    X(ItemMerged) \
    X(ItemMergeFailed) \
    X(ItemSold) \
    X(ItemDropped) \
    X(ItemUnlocked) \
    X(ItemActivated) \
    X(MergeExited) \
    X(BlockerRemoved) \
    X(GoalInfoOpened) \
    X(ItemInfoOpened) \
    X(AdventureOpened) \
    X(CasualPlayPressed) \
    X(CausalLoading) \
    X(CasualLoaded) \
    X(CasualLoadFailed) \
    X(CasualLevelTried) \
    X(CasualLevelCompleted) \
    X(CasualLevelFailed) \
    X(CasualBoosterUsed) \
    X(CasualCompleted) \
    X(CasualExitedAfterPause) \
    X(CasualExited) \
    X(CasualRetried) \
    X(StoreOpened) \
    X(StoreNoPurchaseClosed) \
    X(StorePurchaseClosed) \
    X(PurchaseStarted) \
    X(PurchaseFailed) \
    X(PurchaseCompleted) \
    X(PurchaseCompleted1) \
    X(NotEnoughHard) \
    X(NotEnoughEnergy) \
    X(NotEnoughToken) \
    X(NotEnoughStar) \
    X(NotEnoughDust)
// clang-format on

// The names of all analytics events. The derived ones (SessionStart1/2, AppLoadedDay*, QuestCompleted1,
// GoalAchieved1, PurchaseCompleted1) are sent only by AnalyticsService. "CausalLoading" keeps its odd spelling:
// renaming it would split the event's history in the reports.
class AnalyticsEventNames {
public:
#define FG_ANALYTICS_CONSTANT(name) static constexpr const char* name = #name;
    FG_ANALYTICS_EVENT_NAMES(FG_ANALYTICS_CONSTANT)
#undef FG_ANALYTICS_CONSTANT

    // Every constant, in declaration order.
#define FG_ANALYTICS_ENTRY(name) std::string_view(#name),
    static constexpr std::array All{FG_ANALYTICS_EVENT_NAMES(FG_ANALYTICS_ENTRY)};
#undef FG_ANALYTICS_ENTRY
};

#undef FG_ANALYTICS_EVENT_NAMES

} // namespace Quillmoor::Fablegrove::Analytics
