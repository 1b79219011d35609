#pragma once

#include "flow/user/ProfileValue.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::User {

// The profile as the offline twin keeps it in its state file.
struct UserState {
    ProfileMap Profile;

    FG_JSON_FIELDS(UserState, FG_FIELD(Profile))
};

// A reply without a profile leaves the player's profile as it was, so replies hold it as optional.

struct GetUserDataResponse {
    std::optional<ProfileMap> Profile;

    FG_JSON_FIELDS(GetUserDataResponse, FG_FIELD(Profile))
};

struct ResetUserStateResponse {
    std::optional<ProfileMap> Profile;

    FG_JSON_FIELDS(ResetUserStateResponse, FG_FIELD(Profile))
};

struct UpdateProfileRequest {
    std::optional<std::string> UserId;
    // Only the entries to set.
    ProfileMap Profile;

    FG_JSON_FIELDS(UpdateProfileRequest, FG_FIELD(UserId), FG_FIELD(Profile))
};

struct UpdateProfileResponse {
    std::optional<ProfileMap> Profile;

    FG_JSON_FIELDS(UpdateProfileResponse, FG_FIELD(Profile))
};

struct DeleteUserResponse {
    std::string Status;

    FG_JSON_FIELDS(DeleteUserResponse, FG_FIELD(Status))
};

} // namespace Quillmoor::Fablegrove::User
