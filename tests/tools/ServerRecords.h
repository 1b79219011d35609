#pragma once

// The records of the game server's resources whose client services are not built yet (the log-in, rewards,
// the store and purchases), written as the game will read and write them; the balance and the bag are the
// game's own records.
#include "board/merge/ItemValue.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyConfig.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/CurrencyValue.h"
#include "economy/inventory/InventoryState.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::ServerRecords {

struct LogInRequest {
    std::string DeviceId;
    std::optional<std::string> LocalPlayerId{};
    std::string LocalDeviceId;
    std::optional<std::string> PlatformAdId{};
    std::string Platform;
    std::optional<std::string> SwrveId{};
    std::string Version;
    FG_JSON_FIELDS(LogInRequest, FG_FIELD_NAMED(DeviceId, "deviceId"), FG_FIELD_NAMED(LocalPlayerId, "localPlayerId"),
                   FG_FIELD_NAMED(LocalDeviceId, "localDeviceId"), FG_FIELD(PlatformAdId), FG_FIELD(Platform),
                   FG_FIELD_NAMED(SwrveId, "swrveId"), FG_FIELD(Version))
};

// The part of the log-in reply that the economy and the server access read.
struct LogInResponse {
    std::string PlayerId;
    std::string Token;
    std::int32_t Seed = 0;
    std::string RefreshToken;
    std::map<Balance::CurrencyType, Balance::CurrencyConfig> BalanceConfig;
    std::optional<::Quillmoor::Fablegrove::Balance::BalanceState> BalanceState;
    FG_JSON_FIELDS(LogInResponse, FG_FIELD_NAMED(PlayerId, "playerId"), FG_FIELD_NAMED(Token, "token"),
                   FG_FIELD_NAMED(Seed, "seed"), FG_FIELD_NAMED(RefreshToken, "refreshToken"),
                   FG_FIELD_NAMED(BalanceConfig, "balanceConfig"), FG_FIELD_NAMED(BalanceState, "balanceState"))
};

struct GameUnlockReward {
    std::string GameId;
    std::int64_t TempUnlockMinutes = 0;
    std::int32_t TempUnlockTries = 0;
    FG_JSON_FIELDS(GameUnlockReward, FG_FIELD_NAMED(GameId, "gameId"),
                   FG_FIELD_NAMED(TempUnlockMinutes, "tempUnlockMinutes"),
                   FG_FIELD_NAMED(TempUnlockTries, "tempUnlockTries"))
};

// Each list absent, not just empty, when the reply leaves it out.
struct RewardData {
    std::optional<std::vector<Balance::CurrencyValue>> Currency;
    std::optional<std::vector<GameUnlockReward>> GameUnlock;
    std::optional<std::vector<Merge::ItemValue>> Items;
    FG_JSON_FIELDS(RewardData, FG_FIELD(Currency), FG_FIELD(GameUnlock), FG_FIELD(Items))
};

// The base of every reply that carries the player's new balance and bag.
struct RewardResult {
    std::optional<::Quillmoor::Fablegrove::Balance::BalanceState> Balance;
    std::optional<::Quillmoor::Fablegrove::Inventory::InventoryState> Inventory;
    FG_JSON_FIELDS(RewardResult, FG_FIELD(Balance), FG_FIELD(Inventory))
};

struct GetRewardResponse : RewardResult {
    std::optional<RewardData> Reward;
    FG_JSON_FIELDS_WITH_BASE(GetRewardResponse, RewardResult, FG_FIELD(Reward))
};

enum class ProductPriceType { Real = 0, Virtual = 1 };
FG_JSON_ENUM(ProductPriceType, Real, Virtual)

struct Product {
    std::string Id;
    std::map<std::string, std::string> StoreSpecificIds;
    ProductPriceType PriceType = ProductPriceType::Real;
    double PriceValue = 0;
    Balance::CurrencyType CurrencyType = Balance::CurrencyType::Energy;
    std::optional<RewardData> Reward;
    FG_JSON_FIELDS(Product, FG_FIELD(Id), FG_FIELD_NAMED(StoreSpecificIds, "_storeSpecificIds"), FG_FIELD(PriceType),
                   FG_FIELD(PriceValue), FG_FIELD(CurrencyType), FG_FIELD(Reward))
};

struct ProcessVirtualPurchaseRequest {
    std::string ProductId;
    FG_JSON_FIELDS(ProcessVirtualPurchaseRequest, FG_FIELD_NAMED(ProductId, "productId"))
};

using ProcessVirtualPurchaseResponse = RewardResult;

enum class StoreCategoryType { Energy = 0, Hard = 1 };
FG_JSON_ENUM(StoreCategoryType, Energy, Hard)

struct StoreItem {
    std::string ProductId;
    StoreCategoryType Category = StoreCategoryType::Energy;
    std::string Title;
    std::string IconAsset;
    std::int32_t Priority = 0;
    FG_JSON_FIELDS(StoreItem, FG_FIELD(ProductId), FG_FIELD(Category), FG_FIELD(Title), FG_FIELD(IconAsset),
                   FG_FIELD(Priority))
};

struct StoreCategory {
    StoreCategoryType Type = StoreCategoryType::Energy;
    std::string Name;
    std::int32_t Priority = 0;
    FG_JSON_FIELDS(StoreCategory, FG_FIELD(Type), FG_FIELD(Name), FG_FIELD(Priority))
};

struct GetStoreDataResponse {
    std::vector<StoreItem> Items;
    std::vector<StoreCategory> Categories;
    FG_JSON_FIELDS(GetStoreDataResponse, FG_FIELD_NAMED(Items, "items"), FG_FIELD_NAMED(Categories, "categories"))
};

} // namespace Quillmoor::Fablegrove::ServerRecords
