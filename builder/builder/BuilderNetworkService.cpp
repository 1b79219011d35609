/*
 * Turns the builder's operations into requests, where the HTTP method tells reading the builder
 * (GET) from resetting it (PUT) on the same path. Two kinds of send are used: one yields the reply
 * itself, the other an optional that may hold nothing. The private coroutines at the end adapt
 * these replies, so callers get a plain response either way.
 */
#include "builder/builder/BuilderNetworkService.h"

#include "platform/json/JsonBinding.h"

#include <memory>
#include <optional>
#include <utility>

namespace Quillmoor::Fablegrove::Builder {

using Network::HttpMethod;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<GetBuilderDataResponse> BuilderNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return ApiRequestService()->SendApiRequestWithReplyAsync<GetBuilderDataResponse>(
        BuilderPath, std::move(cancellationToken), HttpMethod::Get);
}

Task<ResetBuilderStateResponse> BuilderNetworkService::ResetStateAsync(ResetBuilderStateRequest request,
                                                                       CancellationToken cancellationToken) {
    // The reply is read as a bare BuilderState and put into the response type afterwards.
    return WrapStateAsync(ApiRequestService()->SendApiRequestWithReplyAsync<ResetBuilderStateRequest, BuilderState>(
        BuilderPath, request, std::move(cancellationToken), HttpMethod::Put));
}

Task<CompleteBlockResponse> BuilderNetworkService::CompleteBlockAsync(CompleteBlockRequest request,
                                                                      CancellationToken cancellationToken) {
    // No reply becomes a response with a null ActiveLocation and no Balance, which the builder
    // service takes as nothing built.
    return EmptyIfNoneAsync(
        ApiRequestService()->SendApiRequestAsync<CompleteBlockRequest, CompleteBlockResponse>(
            BlockPath, request, std::move(cancellationToken), HttpMethod::Patch));
}

Task<CollectLocationRewardsResponse>
BuilderNetworkService::CollectLocationRewardsAsync(CollectLocationRewardsRequest request,
                                                   CancellationToken cancellationToken) {
    return EmptyIfNoneAsync(
        ApiRequestService()->SendApiRequestAsync<CollectLocationRewardsRequest, CollectLocationRewardsResponse>(
            LocationPath, request, std::move(cancellationToken), HttpMethod::Patch));
}

Task<ResetBuilderStateResponse> BuilderNetworkService::WrapStateAsync(Task<BuilderState> reply) {
    auto state = co_await reply;
    // The state moves into a new shared object, so State is not null once this task succeeds.
    co_return ResetBuilderStateResponse{std::make_shared<BuilderState>(std::move(state))};
}

// The template can be defined in this source file because the calls that instantiate it are here
// as well.
template <class TResponse>
Task<TResponse> BuilderNetworkService::EmptyIfNoneAsync(Task<std::optional<TResponse>> reply) {
    auto response = co_await reply;
    co_return response ? std::move(*response) : TResponse{};
}

} // namespace Quillmoor::Fablegrove::Builder
