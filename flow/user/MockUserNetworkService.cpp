/*
 * Answers profile requests from a UserState held in memory and written out with SaveState. Apart
 * from the deletion, which is refused at once, each public operation starts a private coroutine in
 * the service's scope. That coroutine waits the outbound delay, logs the request, works on the
 * state, waits the inbound delay and returns the logged reply. Changes are made and saved between
 * the two delays, so a failure in the inbound wait loses the reply but not the change.
 */
#include "flow/user/MockUserNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <exception>

namespace Quillmoor::Fablegrove::User {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void MockUserNetworkService::Initialize() {
    AMockNetworkService<UserState>::Initialize();
    // Adds an empty state only when the base class has left none.
    EnsureState();
}

Task<GetUserDataResponse> MockUserNetworkService::GetDataAsync() {
    return Scope().Start(&MockUserNetworkService::GetDataCoreAsync, this);
}

Task<ResetUserStateResponse> MockUserNetworkService::ResetStateAsync() {
    return Scope().Start(&MockUserNetworkService::ResetStateCoreAsync, this);
}

Task<UpdateProfileResponse> MockUserNetworkService::UpdateProfileAsync(UpdateProfileRequest request) {
    return Scope().Start(&MockUserNetworkService::UpdateProfileCoreAsync, this, std::move(request));
}

Task<std::optional<DeleteUserResponse>> MockUserNetworkService::DeleteUserAsync(std::optional<std::string>,
                                                                                CancellationToken) {
    // The failure travels in the returned task, so the caller meets it when awaiting, not as a
    // throw from the call itself.
    return Task<std::optional<DeleteUserResponse>>::FromException(std::make_exception_ptr(
        Platform::Core::NotImplementedException("The offline profile cannot delete the player")));
}

// The delays wait on the twin's own token: these operations take none from the caller.
Task<GetUserDataResponse> MockUserNetworkService::GetDataCoreAsync() {
    auto outbound = WaitOutboundDelayAsync(CancelWithService());
    co_await outbound;
    LogInfo("GetUserDataRequest");
    // The reply gets its own copy of the profile, so a change made during the inbound delay does
    // not show up in it.
    GetUserDataResponse response{EnsureState().Profile};
    auto inbound = WaitInboundDelayAsync(CancelWithService());
    co_await inbound;
    co_return LogInfo(std::move(response));
}

Task<ResetUserStateResponse> MockUserNetworkService::ResetStateCoreAsync() {
    auto outbound = WaitOutboundDelayAsync(CancelWithService());
    co_await outbound;
    LogInfo("ResetUserStateRequest");
    State = UserState{};
    SaveState();
    ResetUserStateResponse response{State->Profile};
    auto inbound = WaitInboundDelayAsync(CancelWithService());
    co_await inbound;
    co_return LogInfo(std::move(response));
}

Task<UpdateProfileResponse> MockUserNetworkService::UpdateProfileCoreAsync(UpdateProfileRequest request) {
    auto outbound = WaitOutboundDelayAsync(CancelWithService());
    co_await outbound;
    LogInfo(request);
    auto& profile = EnsureState().Profile;
    // Merges entry by entry: with A=1, B=2 stored and B=3, C=4 requested, the profile becomes A=1,
    // B=3, C=4. Keys the request does not name are kept.
    for (const auto& [key, value] : request.Profile) {
        profile.insert_or_assign(key, value);
    }
    SaveState();
    UpdateProfileResponse response{profile};
    auto inbound = WaitInboundDelayAsync(CancelWithService());
    co_await inbound;
    co_return LogInfo(std::move(response));
}

UserState& MockUserNetworkService::EnsureState() {
    if (!State) {
        State = UserState{};
    }
    return *State;
}

} // namespace Quillmoor::Fablegrove::User
