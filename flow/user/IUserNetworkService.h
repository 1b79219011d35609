#pragma once

#include "flow/user/UserRecords.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::User {

class IUserNetworkService {
public:
    virtual ~IUserNetworkService() = default;

    virtual Platform::Tasks::Task<GetUserDataResponse> GetDataAsync() = 0;
    virtual Platform::Tasks::Task<ResetUserStateResponse> ResetStateAsync() = 0;
    // Sets the request's entries (adds or replaces); the reply holds the whole profile.
    virtual Platform::Tasks::Task<UpdateProfileResponse> UpdateProfileAsync(UpdateProfileRequest request) = 0;
    // None when the server answers without a body.
    virtual Platform::Tasks::Task<std::optional<DeleteUserResponse>>
    DeleteUserAsync(std::optional<std::string> userId, Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::User
