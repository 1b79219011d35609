/*
 * Answers the games requests from a local catalogue and a saved state. Each call logs its request
 * and, except for the bonus-level launch, returns an already finished task with a logged reply.
 * Launches, boosters and level wins get their balance from CalculateBalance, while unlocks and
 * used tries go through UnlockGame, which writes the state and saves it. Code that needs the state
 * reaches it through EnsureState, so it exists before its first use.
 */
#include "games/hub/MockGameNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <vector>

namespace Quillmoor::Fablegrove::Games {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::FromResult;
using Platform::Tasks::Task;

MockGameNetworkService::MockGameNetworkService(std::shared_ptr<Balance::BalanceModel> balanceModel,
                                               std::shared_ptr<const CustomTime::API::IGameClock> clock)
    : _balanceModel(std::move(balanceModel)), _clock(std::move(clock)) {}

void MockGameNetworkService::Initialize() {
    Base::Initialize();
    // Creates a state only if there is none after the base has initialised, so one that is already
    // present is kept.
    EnsureState();
}

Task<GetGameDataResponse> MockGameNetworkService::GetDataAsync(CancellationToken /*cancellationToken*/) {
    LogInfo("GetGameDataRequest");
    return FromResult(LogInfo(GetGameDataResponse{CopyConfig(), EnsureState()}));
}

Task<ResetGameStateResponse> MockGameNetworkService::ResetStateAsync(ResetGameStateRequest request) {
    LogInfo(request);
    // This is a reference to the stored state, so the assignments below change what SaveState
    // writes. A plain copy would lose the reset.
    auto& state = EnsureState();
    if (!request.GameId || request.GameId->empty()) {
        state = GamesState{};
    } else {
        state.Games[*request.GameId] = GameState{};
    }
    SaveState();
    return FromResult(LogInfo(ResetGameStateResponse{CopyConfig(), state}));
}

Task<LaunchGameResponse> MockGameNetworkService::LaunchGameAsync(LaunchGameRequest request,
                                                                 CancellationToken /*cancellationToken*/) {
    LogInfo(request);
    LaunchGameResponse response;
    if (const auto game = FindGame(request.GameId, "Failed to get game price: ")) {
        const auto& price = game->LaunchPrice();
        // The refusal comes before the state is touched, so a launch without a valid price uses up
        // no try.
        if (!price || price->Value() <= 0) {
            Log().Error("Failed to launch game without a positive price: " + request.GameId);
            return FromResult(LogInfo(std::move(response)));
        }
        const std::vector<Balance::CurrencyValue> debit{*price};
        // Credits are the first argument and debits the second. Swapping them would pay the price
        // out to the player, and CompleteLevelAsync uses the opposite side for rewards.
        response.Balance = _balanceModel->CalculateBalance({}, debit);
        const auto& games = EnsureState().Games;
        // Looking up with find leaves the state unchanged for a game that has no entry yet, which
        // then counts as having no tries.
        const auto saved = games.find(request.GameId);
        const auto state = saved == games.end() ? GameState{} : saved->second;
        if (state.TempUnlockTries > 0 && !state.IsUnlocked) {
            // With 3 tries left this stores 2. The 0 minutes leave the end of a time unlock alone,
            // and false keeps the game from becoming permanently unlocked. The reply carries a
            // game state only when a try was used.
            response.Game = UnlockGame(request.GameId, false, 0, state.TempUnlockTries - 1);
        }
    }
    return FromResult(LogInfo(std::move(response)));
}

Task<bool> MockGameNetworkService::LaunchGameBonusLevelAsync(LaunchGameBonusLevelRequest request,
                                                             CancellationToken /*cancellationToken*/) {
    LogInfo(request);
    // The error travels inside the task instead of being thrown here, so the caller meets it when
    // it takes the result.
    return Task<bool>::FromException(std::make_exception_ptr(Platform::Core::NotImplementedException("")));
}

Task<ApplyBoosterResponse> MockGameNetworkService::ApplyBoosterAsync(ApplyBoosterRequest request,
                                                                     CancellationToken /*cancellationToken*/) {
    LogInfo(request);
    if (request.Price.Value() <= 0) {
        Log().Error("Failed to apply a booster without a positive price");
        return FromResult(LogInfo(ApplyBoosterResponse{}));
    }
    const std::vector<Balance::CurrencyValue> price{request.Price};
    return FromResult(LogInfo(ApplyBoosterResponse{_balanceModel->CalculateBalance({}, price)}));
}

Task<UnlockGameResponse> MockGameNetworkService::UnlockGameAsync(UnlockGameRequest request,
                                                                 CancellationToken /*cancellationToken*/) {
    LogInfo(request);
    const auto state =
        UnlockGame(request.GameId, request.IsUnlocked, request.TempUnlockMinutes, request.TempUnlockTries);
    // The reply is built from the stored entry, not from the request, so a game already unlocked
    // for good answers with its existing values.
    return FromResult(LogInfo(UnlockGameResponse{state.IsUnlocked, state.TempUnlockEndTime, state.TempUnlockTries}));
}

Task<CompleteLevelResponse> MockGameNetworkService::CompleteLevelAsync(CompleteLevelRequest request,
                                                                       CancellationToken /*cancellationToken*/) {
    LogInfo(request);
    CompleteLevelResponse response;
    if (const auto game = FindGame(request.GameId, "Failed to get game rewards: ")) {
        const auto reward = game->GetWinReward(request.Level, request.IsBonusLevel, request.IsMaxLevel);
        response.Balance = _balanceModel->CalculateBalance(
            reward.Currency().value_or(Fablegrove::Reward::IRewardData::CurrencyList{}), {});
    }
    return FromResult(LogInfo(std::move(response)));
}

GameState MockGameNetworkService::UnlockGame(const std::string& gameId, bool isUnlocked,
                                             std::int64_t tempUnlockMinutes, std::int32_t tempUnlockTries) {
    // Indexing creates a default entry for an id seen for the first time, and the id is not
    // checked against the catalogue.
    auto& entry = EnsureState().Games[gameId];
    if (entry.IsUnlocked) {
        Log().Warning("Attempt to unlock game again: " + gameId);
        return entry;
    }
    if (tempUnlockMinutes > 0) {
        // The period runs from now and replaces the earlier end instead of extending it: 30
        // minutes granted at 10:00 end at 10:30, even if 20 were still left. With 0 or fewer
        // minutes the old end stays.
        entry.TempUnlockEndTime = _clock->Now().AddMinutes(static_cast<double>(tempUnlockMinutes));
    }
    // Zero is a real value that clears the tries, and a negative number leaves the count as it is.
    if (tempUnlockTries >= 0) {
        entry.TempUnlockTries = tempUnlockTries;
    }
    entry.IsUnlocked = isUnlocked;
    SaveState();
    return entry;
}

std::shared_ptr<Game> MockGameNetworkService::FindGame(const std::string& gameId, const char* failure) const {
    // A catalogue that is not there is handled like an unknown id: null, with the error logged.
    auto game = Config ? Config->TryGetGame(gameId) : nullptr;
    if (!game) {
        Log().Error(failure + gameId);
    }
    return game;
}

GamesConfig MockGameNetworkService::CopyConfig() const {
    return Config ? Config->Copy() : GamesConfig{};
}

GamesState& MockGameNetworkService::EnsureState() {
    if (!State) {
        State = GamesState{};
    }
    return *State;
}

} // namespace Quillmoor::Fablegrove::Games
