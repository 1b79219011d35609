#pragma once

#include "flow/network/ApiRequestService.h"
#include "flow/user/MockUserNetworkService.h"
#include "platform/di/Types.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::User {

// The offline profile, with the account deletion sent to the game server.
class UserNetworkService final : public MockUserNetworkService {
public:
    // Optional: the profile is bound in every context, the game server only in production ones.
    void Init(Platform::Di::Optional<Network::ApiRequestService> apiRequestService) {
        _apiRequestService = apiRequestService.value;
    }
    using InjectMethods = Platform::Di::Extend<MockUserNetworkService::InjectMethods, &UserNetworkService::Init>;

    static constexpr const char* PlayerPath = "player/";

    // DELETE "player/<id>", the id as one path segment. Without an id, or without the game server, it
    // fails without sending anything: a bare "player/" would address every player.
    Platform::Tasks::Task<std::optional<DeleteUserResponse>>
    DeleteUserAsync(std::optional<std::string> userId, Platform::Tasks::CancellationToken cancellationToken) override;

private:
    std::shared_ptr<Network::ApiRequestService> _apiRequestService;
};

} // namespace Quillmoor::Fablegrove::User
