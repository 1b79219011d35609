/*
 * Turns typed game requests into HTTP calls on the inherited request service and hands back tasks
 * with typed replies. Calls that need a reply return it directly, while those that may come back
 * empty pass through OrEmpty, which puts a default response in its place. The bonus-level launch
 * is the exception: it is handed to the scenario service.
 */
#include "games/hub/GameNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <optional>
#include <utility>

namespace Quillmoor::Fablegrove::Games {

using Network::HttpMethod;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// A reply that carries only what changed: an empty one is a reply without changes.
template <class T>
Task<T> OrEmpty(Task<std::optional<T>> reply) {
    // The task is taken by value, so it lives in this coroutine until the await is done. In a
    // default LaunchGameResponse neither Balance nor Game is set, so a caller has to test them
    // before use.
    auto received = co_await reply;
    co_return received ? std::move(*received) : T{};
}

} // namespace

GameNetworkService::GameNetworkService(std::shared_ptr<IGameScenarioService> gameScenarioService)
    : _gameScenarioService(std::move(gameScenarioService)) {}

Task<GetGameDataResponse> GameNetworkService::GetDataAsync(CancellationToken cancellationToken) {
    return Scope().Start(&GameNetworkService::GetDataCoreAsync, this, std::move(cancellationToken));
}

Task<GetGameDataResponse> GameNetworkService::GetDataCoreAsync(CancellationToken cancellationToken) {
    GetGameDataResponse response;
    // The token is not moved here, because the request for the states needs it again.
    auto config = ApiRequestService()->SendApiRequestWithReplyAsync<GamesConfig>(GamesPath, cancellationToken,
                                                                                 HttpMethod::Get);
    response.Config = co_await config;
    auto state = ApiRequestService()->SendApiRequestWithReplyAsync<GamesState>(StatesPath, cancellationToken,
                                                                               HttpMethod::Get);
    response.State = co_await state;
    co_return response;
}

Task<ResetGameStateResponse> GameNetworkService::ResetStateAsync(ResetGameStateRequest /*request*/) {
    // The error sits in the returned task, so a caller meets it when awaiting and not at the call.
    return Task<ResetGameStateResponse>::FromException(
        std::make_exception_ptr(Platform::Core::NotImplementedException("")));
}

Task<LaunchGameResponse> GameNetworkService::LaunchGameAsync(LaunchGameRequest request,
                                                             CancellationToken cancellationToken) {
    if (request.GameId.empty()) {
        return Task<LaunchGameResponse>::FromException(
            std::make_exception_ptr(Platform::Core::ArgumentException("A game id is required", "gameId")));
    }
    // The id is encoded before it is joined to the path, so a slash in it cannot start another
    // segment. For the id "farm" the path is games/launch/farm.
    return OrEmpty(ApiRequestService()->SendApiRequestAsync<LaunchGameResponse>(
        LaunchPath + Network::IApiRequestService::EncodeId(request.GameId), std::move(cancellationToken),
        HttpMethod::Patch));
}

Task<bool> GameNetworkService::LaunchGameBonusLevelAsync(LaunchGameBonusLevelRequest request,
                                                         CancellationToken cancellationToken) {
    return _gameScenarioService->LaunchGameBonusLevelAsync(std::move(request.GameId), request.CellIndex,
                                                           std::move(request.ItemId), std::move(cancellationToken));
}

Task<ApplyBoosterResponse> GameNetworkService::ApplyBoosterAsync(ApplyBoosterRequest request,
                                                                 CancellationToken cancellationToken) {
    // After an empty reply Balance is unset, which means an unchanged balance and not a balance of
    // zero.
    return OrEmpty(ApiRequestService()->SendApiRequestAsync<ApplyBoosterRequest, ApplyBoosterResponse>(
        ApplyBoosterPath, request, std::move(cancellationToken), HttpMethod::Post));
}

Task<UnlockGameResponse> GameNetworkService::UnlockGameAsync(UnlockGameRequest request,
                                                             CancellationToken cancellationToken) {
    // No OrEmpty here: a default UnlockGameResponse would read as a locked game with no time and
    // no tries, which is a real state and not the absence of news.
    return ApiRequestService()->SendApiRequestWithReplyAsync<UnlockGameRequest, UnlockGameResponse>(
        UnlockPath, request, std::move(cancellationToken), HttpMethod::Post);
}

Task<CompleteLevelResponse> GameNetworkService::CompleteLevelAsync(CompleteLevelRequest request,
                                                                   CancellationToken cancellationToken) {
    // Game id and level travel in the body, unlike the launch, so the path is fixed and nothing
    // needs encoding.
    return OrEmpty(ApiRequestService()->SendApiRequestAsync<CompleteLevelRequest, CompleteLevelResponse>(
        CompleteLevelPath, request, std::move(cancellationToken), HttpMethod::Patch));
}

} // namespace Quillmoor::Fablegrove::Games
