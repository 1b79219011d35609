#pragma once

#include <array>
#include <string_view>

namespace Quillmoor::Fablegrove::Analytics {

// clang-format off
// Each text is its own name, so the list is written once and both forms are made from it.
#define FG_ANALYTICS_DATA_KEYS(X) \
    X(TS) \
    X(TZ) \
    X(EventId) \
    X(App) \
    X(UserId) \
    X(AppVersion) \
    X(DeviceId) \
    X(SessionId) \
    X(Platform) \
    X(PlatformDeviceId) \
    X(PlatformAdId) \
    X(ScreenResolution) \
    X(Language) \
    X(OS) \
    X(OSVersion) \
    X(DeviceModel) \
    X(DeviceVendor) \
    X(Book) \
    X(BookProgress) \
    X(BookMaxProgress) \
    X(Block) \
    X(Blocks) \
    X(Quests) \
    X(Quest) \
    X(Location) \
    X(Milestone) \
    X(Energy) \
    X(Hard) \
    X(Token) \
    X(Star) \
    X(Dust) \
    X(EnergyDelta) \
    X(HardDelta) \
    X(TokenDelta) \
    X(StarDelta) \
    X(DustDelta) \
    X(CasualUnlocked) \
    X(UnlockMinutes) \
    X(UnlockTries) \
    X(LoadTime) \
    X(Error) \
    X(GameState) \
    X(Value) \
    X(Item) \
    X(Position) \
    X(Count) \
    X(Group) \
    X(Modifier) \
    X(ModifierLevel) \
    X(FromItem) \
    X(ToItem) \
    X(ToModifier) \
    X(ResultItem) \
    X(ResultModifier) \
    X(Activated) \
    X(ExtraItem) \
    X(ExtraModifier) \
    X(Casual) \
    X(Level) \
    X(Booster) \
    X(FreeLeft) \
    X(ProductId) \
    X(StoreProductId) \
    X(PurchaseId) \
    X(RequiredValue)
// clang-format on

// Property keys of analytics events. Only TS and EventId are written by AnalyticsService itself; a key
// sent without a value takes the live statistic of the same key (see IAnalyticsService::Stats).
class AnalyticsDataKeys {
public:
#define FG_ANALYTICS_CONSTANT(name) static constexpr const char* name = #name;
    FG_ANALYTICS_DATA_KEYS(FG_ANALYTICS_CONSTANT)
#undef FG_ANALYTICS_CONSTANT

    // Every constant, in declaration order.
#define FG_ANALYTICS_ENTRY(name) std::string_view(#name),
    static constexpr std::array All{FG_ANALYTICS_DATA_KEYS(FG_ANALYTICS_ENTRY)};
#undef FG_ANALYTICS_ENTRY
};

#undef FG_ANALYTICS_DATA_KEYS

} // namespace Quillmoor::Fablegrove::Analytics
