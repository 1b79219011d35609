/*
 * Records for exchanging a refresh token. Their JSON names are the ones MaskBodyForLog masks, so
 * renaming one here would let its value appear in logged bodies.
 */
#pragma once

#include "platform/json/JsonFields.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Network {

struct RefreshTokenRequest {
    std::optional<std::string> RefreshToken;

    FG_JSON_FIELDS(RefreshTokenRequest, FG_FIELD_NAMED(RefreshToken, "refreshToken"))
};

struct RefreshTokenResponse {
    std::optional<std::string> RefreshToken;
    std::optional<std::string> Token;

    FG_JSON_FIELDS(RefreshTokenResponse, FG_FIELD_NAMED(RefreshToken, "refreshToken"), FG_FIELD_NAMED(Token, "token"))
};

} // namespace Quillmoor::Fablegrove::Network
