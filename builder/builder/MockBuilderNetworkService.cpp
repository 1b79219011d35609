/*
 * Answers the builder's requests locally from a configuration and a stored state, with each task
 * already finished when it is returned. Completing a block and collecting rewards both check the
 * request, write the change into State, save it and reply with the active location and a
 * calculated balance. A refused request gets an empty response and leaves the stored progress as
 * it was. State holds a single active location, so building in another one replaces it.
 */
#include "builder/builder/MockBuilderNetworkService.h"

#include "builder/builder/EntityLookup.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::FromResult;
using Platform::Tasks::Task;

namespace {

// A missing reward or one without currency gives an empty span, which adds nothing to the balance.
// The span owns nothing, so the values must outlive its use.
std::span<const Balance::CurrencyValue>
CurrenciesOf(const std::shared_ptr<const Fablegrove::Reward::IRewardData>& reward) {
    if (!reward || !reward->Currency()) {
        return {};
    }
    return *reward->Currency();
}

std::string Appended(const char* text, const std::string& id) {
    std::string message = text;
    message += id;
    return message;
}

} // namespace

MockBuilderNetworkService::MockBuilderNetworkService(std::shared_ptr<Balance::BalanceModel> balanceModel,
                                                     std::shared_ptr<CustomTime::API::IGameClock> clock)
    : _balanceModel(std::move(balanceModel)), _clock(std::move(clock)) {}

void MockBuilderNetworkService::Initialize() {
    AMockNetworkService::Initialize();
    // Runs after the base step, so a State set there is kept and an empty one is created only if
    // there is none.
    EnsureState();
}

Task<GetBuilderDataResponse> MockBuilderNetworkService::GetDataAsync(CancellationToken) {
    LogInfo("GetBuilderDataRequest");
    GetBuilderDataResponse response;
    // A copy of the configuration record shares its location objects.
    if (Config) {
        response.Config = std::make_shared<BuilderConfig>(*Config);
    }
    // The copied state still points to the same active location object as the stored one.
    response.State = std::make_shared<BuilderState>(EnsureState());
    return FromResult(LogInfo(std::move(response)));
}

Task<ResetBuilderStateResponse> MockBuilderNetworkService::ResetStateAsync(ResetBuilderStateRequest request,
                                                                           CancellationToken) {
    LogInfo(request);
    auto& state = EnsureState();
    // Without a location id the whole state is cleared. With one, only the active location is
    // replaced, by a fresh entry that has no completed blocks.
    if (!request.LocationId || request.LocationId->empty()) {
        state = BuilderState{};
    } else {
        state.ActiveLocation = std::make_shared<LocationState>(*request.LocationId);
    }
    SaveState();
    return FromResult(ResetBuilderStateResponse{std::make_shared<BuilderState>(LogInfo(state))});
}

Task<CompleteBlockResponse> MockBuilderNetworkService::CompleteBlockAsync(CompleteBlockRequest request,
                                                                          CancellationToken) {
    return FromResult(CompleteBlock(LogInfo(std::move(request))));
}

Task<CollectLocationRewardsResponse>
MockBuilderNetworkService::CollectLocationRewardsAsync(CollectLocationRewardsRequest request, CancellationToken) {
    return FromResult(CollectLocationRewards(LogInfo(std::move(request))));
}

CompleteBlockResponse MockBuilderNetworkService::CompleteBlock(const CompleteBlockRequest& request) {
    // Tested before the price, so a repeated request is turned away with a warning and is not
    // charged again.
    if (const auto* stored = FindBlockState(request); stored && stored->IsCompleted) {
        Log().Warning(Appended("Attempt to complete block again: ", request.BlockId));
        return {};
    }
    std::shared_ptr<Location> location;
    std::shared_ptr<Milestone> milestone;
    std::shared_ptr<Block> block;
    // The lookup goes from location to milestone to block and stops at the first one missing, so
    // the later pointers are used only once the earlier ones are filled.
    if (!TryGetLocation(request.LocationId, location) || !location->TryGetMilestone(request.MilestoneId, milestone) ||
        !milestone->TryGetBlock(request.BlockId, block)) {
        Log().Error(Appended("Failed to get block: ", request.BlockId));
        return {};
    }
    if (!_balanceModel->HaveEnoughCurrency(block->BuildPrice())) {
        Log().Error(Appended("Not enough currency to build block: ", request.BlockId));
        return {};
    }
    // Reached only after the checks have passed, because it may replace the active location and
    // with it the progress stored there.
    auto& locationState = ActivateLocation(request.LocationId);
    locationState.Milestones[request.MilestoneId].Blocks.insert_or_assign(request.BlockId, BlockState{true});
    SaveState();
    // A one-element array, since the balance calculation takes its debit as a span.
    const Balance::CurrencyValue price[] = {block->BuildPrice()};
    CompleteBlockResponse response;
    response.ActiveLocation = EnsureState().ActiveLocation;
    // The block's reward is credited and its price debited in the same calculation.
    response.Balance = PredictBalance(CurrenciesOf(block->Reward()), price);
    return LogInfo(std::move(response));
}

CollectLocationRewardsResponse
MockBuilderNetworkService::CollectLocationRewards(const CollectLocationRewardsRequest& request) {
    auto stored = FindActiveLocation(request.LocationId);
    // A location that is not the active one is judged by an empty state, so its rewards are
    // refused below unless it has no blocks at all.
    const auto locationState = stored ? stored : std::make_shared<LocationState>(request.LocationId);
    if (locationState->IsRewardCollected) {
        Log().Warning(Appended("Attempt to collect location rewards again: ", request.LocationId));
        return {};
    }
    std::shared_ptr<Location> location;
    // Without a configuration this lookup fails, so Config can be dereferenced further down.
    if (!TryGetLocation(request.LocationId, location)) {
        return {};
    }
    if (!IsBuilt(*location, *locationState)) {
        Log().Warning(Appended("Attempt to collect rewards for incompleted location: ", request.LocationId));
        return {};
    }
    locationState->IsRewardCollected = true;
    auto active = locationState;
    const auto& locations = Config->Locations();
    // Finds the location that follows in configuration order. With A, B and C, collecting for B
    // makes C active with an empty state; collecting for C, the last, keeps C active and marked as
    // collected.
    const auto at = std::find(locations.begin(), locations.end(), location);
    if (at != locations.end() && std::next(at) != locations.end()) {
        active = std::make_shared<LocationState>((*std::next(at))->Id());
    }
    CollectLocationRewardsResponse response;
    // Copied into the response before the pointer is moved into the state below; the other order
    // would send an empty one.
    response.ActiveLocation = active;
    response.Balance = PredictBalance(CurrenciesOf(location->Reward()), {});
    EnsureState().ActiveLocation = std::move(active);
    SaveState();
    return LogInfo(std::move(response));
}

// Returns the stored state itself, not a copy, so callers change it in place and then call
// SaveState.
BuilderState& MockBuilderNetworkService::EnsureState() {
    if (!State) {
        State = BuilderState{};
    }
    return *State;
}

std::shared_ptr<LocationState> MockBuilderNetworkService::FindActiveLocation(const std::string& locationId) {
    const auto& active = EnsureState().ActiveLocation;
    return active && active->Id == locationId ? active : nullptr;
}

// Keeps the progress when the location is already active. Any other id starts a new entry in its
// place, and the previous location's progress is dropped from the state.
LocationState& MockBuilderNetworkService::ActivateLocation(const std::string& locationId) {
    if (auto active = FindActiveLocation(locationId)) {
        return *active;
    }
    auto& state = EnsureState();
    state.ActiveLocation = std::make_shared<LocationState>(locationId);
    return *state.ActiveLocation;
}

// Returns null when the location is not active or nothing is recorded for the milestone or block.
// Otherwise the pointer leads into the stored state and must not be kept once that changes.
const BlockState* MockBuilderNetworkService::FindBlockState(const CompleteBlockRequest& request) {
    const auto location = FindActiveLocation(request.LocationId);
    if (!location) {
        return nullptr;
    }
    const auto milestone = location->Milestones.find(request.MilestoneId);
    if (milestone == location->Milestones.end()) {
        return nullptr;
    }
    const auto block = milestone->second.Blocks.find(request.BlockId);
    return block == milestone->second.Blocks.end() ? nullptr : &block->second;
}

bool MockBuilderNetworkService::TryGetLocation(const std::string& locationId,
                                               std::shared_ptr<Location>& location) const {
    if (Config) {
        return Config->TryGetLocation(locationId, location);
    }
    // Without a configuration every location is unknown.
    return Detail::TryGetEntity(Detail::EntityMap<Location>{}, locationId, location, "location");
}

// Goes by the configuration: each of its blocks needs a completed entry in the state. With
// milestones of 3 and 2 blocks, 4 completed entries give false. A milestone without blocks counts
// as built even if the state has no entry for it.
bool MockBuilderNetworkService::IsBuilt(const Location& location, const LocationState& state) {
    return std::all_of(
        location.MilestoneRecords().begin(), location.MilestoneRecords().end(), [&state](const auto& milestone) {
            const auto milestoneState = state.Milestones.find(milestone->Id());
            return std::all_of(milestone->BlockRecords().begin(), milestone->BlockRecords().end(),
                               [&](const auto& block) {
                                   if (milestoneState == state.Milestones.end()) {
                                       return false;
                                   }
                                   const auto blockState = milestoneState->second.Blocks.find(block->Id());
                                   return blockState != milestoneState->second.Blocks.end() &&
                                          blockState->second.IsCompleted;
                               });
        });
}

// credit is what the player gains and debit what is spent; an empty span stands for nothing.
Balance::BalanceState MockBuilderNetworkService::PredictBalance(std::span<const Balance::CurrencyValue> credit,
                                                                std::span<const Balance::CurrencyValue> debit) const {
    auto balance = _balanceModel->CalculateBalance(credit, debit);
    // Stamped with the game clock, so the reply carries the time at which it was worked out.
    balance.UpdateTime = _clock->Now();
    return balance;
}

} // namespace Quillmoor::Fablegrove::Builder
