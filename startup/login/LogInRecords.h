#pragma once

#include "board/merge/MergeConfig.h"
#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderState.h"
#include "economy/balance/BalanceState.h"
#include "economy/balance/CurrencyConfig.h"
#include "framework/balance/CurrencyType.h"
#include "platform/json/Json.h"
#include "quests/books/Book.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::LogIn {

// The body of POST "login", members on the wire in this order; none are left out.
struct LogInRequest {
    std::optional<std::string> DeviceId;
    // The id the player had before this log-in; usually none.
    std::optional<std::string> LocalPlayerId;
    // The game's own persistent device id.
    std::optional<std::string> LocalDeviceId;
    std::optional<std::string> PlatformAdId;
    std::optional<std::string> Platform;
    // The engagement library's id of the player; none before the library has started.
    std::optional<std::string> SwrveId;
    std::optional<std::string> Version;

    FG_JSON_FIELDS(LogInRequest, FG_FIELD_NAMED(DeviceId, "deviceId"), FG_FIELD_NAMED(LocalPlayerId, "localPlayerId"),
                   FG_FIELD_NAMED(LocalDeviceId, "localDeviceId"), FG_FIELD(PlatformAdId), FG_FIELD(Platform),
                   FG_FIELD_NAMED(SwrveId, "swrveId"), FG_FIELD(Version))
};

// The reply of POST "login": who the player is, the tokens, and the data the models start from.
struct LogInResponse {
    std::optional<std::string> PlayerId;
    std::optional<std::string> Token;
    std::int32_t Seed = 0;
    std::optional<std::string> RefreshToken;
    std::shared_ptr<Merge::MergeConfig> MergeConfig;
    std::shared_ptr<Books::ActiveBook> ActiveBook;
    // Sent as "bookshelfState".
    std::vector<std::shared_ptr<Books::Book>> Books;
    std::shared_ptr<Builder::BuilderConfig> BuilderConfig;
    std::shared_ptr<Builder::BuilderState> BuilderState;
    std::map<Balance::CurrencyType, Balance::CurrencyConfig> BalanceConfig;
    Balance::BalanceState BalanceState;

    FG_JSON_FIELDS(LogInResponse, FG_FIELD_NAMED(PlayerId, "playerId"), FG_FIELD_NAMED(Token, "token"),
                   FG_FIELD_NAMED(Seed, "seed"), FG_FIELD_NAMED(RefreshToken, "refreshToken"),
                   FG_FIELD_NAMED(MergeConfig, "mergeConfig"), FG_FIELD_NAMED(ActiveBook, "activeBook"),
                   FG_FIELD_NAMED(Books, "bookshelfState"), FG_FIELD_NAMED(BuilderConfig, "builderConfig"),
                   FG_FIELD_NAMED(BuilderState, "builderState"), FG_FIELD_NAMED(BalanceConfig, "balanceConfig"),
                   FG_FIELD_NAMED(BalanceState, "balanceState"))
};

} // namespace Quillmoor::Fablegrove::LogIn
