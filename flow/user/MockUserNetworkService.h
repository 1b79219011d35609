#pragma once

#include "flow/network/AMockNetworkService.h"
#include "flow/user/IUserNetworkService.h"
#include "flow/user/UserRecords.h"
#include "platform/di/Types.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::User {

// The profile kept in a local state file. The application serves the profile from it in production too.
class MockUserNetworkService : public Network::AMockNetworkService<UserState>, public IUserNetworkService {
public:
    using Interfaces =
        Platform::Di::Types<IUserNetworkService, Platform::Di::IInitializable, Platform::Di::IDisposable>;

    // A fresh install starts with an empty profile, saved with its first change.
    void Initialize() override;

    Platform::Tasks::Task<GetUserDataResponse> GetDataAsync() override;
    Platform::Tasks::Task<ResetUserStateResponse> ResetStateAsync() override;
    Platform::Tasks::Task<UpdateProfileResponse> UpdateProfileAsync(UpdateProfileRequest request) override;
    // Not served offline: a not-implemented failure.
    Platform::Tasks::Task<std::optional<DeleteUserResponse>>
    DeleteUserAsync(std::optional<std::string> userId, Platform::Tasks::CancellationToken cancellationToken) override;

private:
    // These run in the twin's scope.
    Platform::Tasks::Task<GetUserDataResponse> GetDataCoreAsync();
    Platform::Tasks::Task<ResetUserStateResponse> ResetStateCoreAsync();
    Platform::Tasks::Task<UpdateProfileResponse> UpdateProfileCoreAsync(UpdateProfileRequest request);
    UserState& EnsureState();
};

} // namespace Quillmoor::Fablegrove::User
