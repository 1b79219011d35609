/*
 * Gives the JSON of the log-in, the store's contents and a virtual purchase a typed form. The
 * records are plain data without logic; the field list at the end of each ties its members to wire
 * keys, so a new member has to be added there too. Products, store items and purchase requests
 * refer to one another by product id, and items to categories by the category type. The log-in
 * reply can serve as a base for a test's larger reply.
 */
#pragma once

// The records of the game server's resources whose client services are not built yet (the log-in, the
// store and purchases), written as the game will read and write them; the balance, the bag and the rewards
// are the game's own records.
#include "board/merge/ItemValue.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyConfig.h"
#include "economy/inventory/InventoryState.h"
#include "economy/reward/ARewardResult.h"
#include "economy/reward/RewardData.h"
#include "framework/balance/CurrencyType.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::ServerRecords {

// Callers fill this with designated initialisers, which need an aggregate and the declared order:
// a constructor or a reordering of members would break them. Optional members that are not named
// stay empty.
struct LogInRequest {
    std::string DeviceId;
    std::optional<std::string> LocalPlayerId{};
    std::string LocalDeviceId;
    std::optional<std::string> PlatformAdId{};
    std::string Platform;
    std::optional<std::string> SwrveId{};
    std::string Version;
    // The spelling of the keys is mixed on purpose of the wire form: some are given in camel case,
    // the rest take the member's name.
    FG_JSON_FIELDS(LogInRequest, FG_FIELD_NAMED(DeviceId, "deviceId"), FG_FIELD_NAMED(LocalPlayerId, "localPlayerId"),
                   FG_FIELD_NAMED(LocalDeviceId, "localDeviceId"), FG_FIELD(PlatformAdId), FG_FIELD(Platform),
                   FG_FIELD_NAMED(SwrveId, "swrveId"), FG_FIELD(Version))
};

// The part of the log-in reply that the economy and the server access read.
struct LogInResponse {
    std::string PlayerId;
    std::string Token;
    // The base for the seeds of board operations: the operation with id 3 carries this value plus
    // 3, wrapping at 32 bits.
    std::int32_t Seed = 0;
    std::string RefreshToken;
    std::map<Balance::CurrencyType, Balance::CurrencyConfig> BalanceConfig;
    // Being optional, it tells a reply without a balance from a balance that holds nothing.
    std::optional<::Quillmoor::Fablegrove::Balance::BalanceState> BalanceState;
    FG_JSON_FIELDS(LogInResponse, FG_FIELD_NAMED(PlayerId, "playerId"), FG_FIELD_NAMED(Token, "token"),
                   FG_FIELD_NAMED(Seed, "seed"), FG_FIELD_NAMED(RefreshToken, "refreshToken"),
                   FG_FIELD_NAMED(BalanceConfig, "balanceConfig"), FG_FIELD_NAMED(BalanceState, "balanceState"))
};

// The JSON list below repeats the enumerators, so a new one has to be added in both places.
enum class ProductPriceType { Real = 0, Virtual = 1 };
FG_JSON_ENUM(ProductPriceType, Real, Virtual)

struct Product {
    std::string Id;
    // The leading underscore in this member's key belongs to the wire name.
    std::map<std::string, std::string> StoreSpecificIds;
    ProductPriceType PriceType = ProductPriceType::Real;
    double PriceValue = 0;
    // Holds Energy by default even for a Real price, so PriceType has to be read first.
    Balance::CurrencyType CurrencyType = Balance::CurrencyType::Energy;
    // Null until a reward is set or read.
    std::shared_ptr<Fablegrove::Reward::RewardData> Reward;
    FG_JSON_FIELDS(Product, FG_FIELD(Id), FG_FIELD_NAMED(StoreSpecificIds, "_storeSpecificIds"), FG_FIELD(PriceType),
                   FG_FIELD(PriceValue), FG_FIELD(CurrencyType), FG_FIELD(Reward))
};

// Sends the product's id alone; the price is not part of the request.
struct ProcessVirtualPurchaseRequest {
    std::string ProductId;
    FG_JSON_FIELDS(ProcessVirtualPurchaseRequest, FG_FIELD_NAMED(ProductId, "productId"))
};

using ProcessVirtualPurchaseResponse = Fablegrove::Reward::ARewardResult;

// Shares the names Energy and Hard with the currencies but is a type of its own, so the two do not
// convert into each other.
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

// Joined to its items by value: a StoreItem belongs here when its Category equals this Type.
struct StoreCategory {
    StoreCategoryType Type = StoreCategoryType::Energy;
    std::string Name;
    std::int32_t Priority = 0;
    FG_JSON_FIELDS(StoreCategory, FG_FIELD(Type), FG_FIELD(Name), FG_FIELD(Priority))
};

// Two flat lists, with no items nested in a category, so a reader has to group them itself.
struct GetStoreDataResponse {
    std::vector<StoreItem> Items;
    std::vector<StoreCategory> Categories;
    FG_JSON_FIELDS(GetStoreDataResponse, FG_FIELD_NAMED(Items, "items"), FG_FIELD_NAMED(Categories, "categories"))
};

} // namespace Quillmoor::Fablegrove::ServerRecords
