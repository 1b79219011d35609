/*
 * Sends a player's deletion to the game server once both an id and a server are known to be there.
 * Either refusal comes back as a failed task, not as a throw from the call.
 */
#include "flow/user/UserNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <exception>

namespace Quillmoor::Fablegrove::User {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<std::optional<DeleteUserResponse>> UserNetworkService::DeleteUserAsync(std::optional<std::string> userId,
                                                                            CancellationToken cancellationToken) {
    using Result = Task<std::optional<DeleteUserResponse>>;
    // An empty id is as bad as a missing one: both would leave the path without a player.
    if (!userId || userId->empty()) {
        return Result::FromException(
            std::make_exception_ptr(Platform::Core::ArgumentException("A player id is required", "userId")));
    }
    if (!_apiRequestService) {
        return Result::FromException(std::make_exception_ptr(
            Platform::Core::InvalidOperationException("The game server is not available in this context")));
    }
    // The caller's token goes along with the request, and the encoded id is appended to
    // PlayerPath.
    return _apiRequestService->SendApiRequestAsync<DeleteUserResponse>(
        PlayerPath + Network::IApiRequestService::EncodeId(*userId), std::move(cancellationToken),
        Network::HttpMethod::Delete);
}

} // namespace Quillmoor::Fablegrove::User
