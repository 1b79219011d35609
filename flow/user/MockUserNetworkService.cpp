#include "flow/user/MockUserNetworkService.h"

#include "platform/core/Exceptions.h"
#include "platform/json/JsonBinding.h"

#include <exception>

namespace Quillmoor::Fablegrove::User {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

void MockUserNetworkService::Initialize() {
    AMockNetworkService<UserState>::Initialize();
    EnsureState();
}

Task<GetUserDataResponse> MockUserNetworkService::GetDataAsync() {
    return GetDataCoreAsync(this);
}

Task<ResetUserStateResponse> MockUserNetworkService::ResetStateAsync() {
    return ResetStateCoreAsync(this);
}

Task<UpdateProfileResponse> MockUserNetworkService::UpdateProfileAsync(UpdateProfileRequest request) {
    return UpdateProfileCoreAsync(this, std::move(request));
}

Task<std::optional<DeleteUserResponse>> MockUserNetworkService::DeleteUserAsync(std::optional<std::string>,
                                                                                CancellationToken) {
    return Task<std::optional<DeleteUserResponse>>::FromException(std::make_exception_ptr(
        Platform::Core::NotImplementedException("The offline profile cannot delete the player")));
}

// The delays wait on the twin's own token: these operations take none from the caller.
Task<GetUserDataResponse> MockUserNetworkService::GetDataCoreAsync(MockUserNetworkService* self) {
    auto outbound = self->WaitOutboundDelayAsync(self->CancelWithService());
    co_await outbound;
    self->LogInfo("GetUserDataRequest");
    GetUserDataResponse response{self->EnsureState().Profile};
    auto inbound = self->WaitInboundDelayAsync(self->CancelWithService());
    co_await inbound;
    co_return self->LogInfo(std::move(response));
}

Task<ResetUserStateResponse> MockUserNetworkService::ResetStateCoreAsync(MockUserNetworkService* self) {
    auto outbound = self->WaitOutboundDelayAsync(self->CancelWithService());
    co_await outbound;
    self->LogInfo("ResetUserStateRequest");
    self->State = UserState{};
    self->SaveState();
    ResetUserStateResponse response{self->State->Profile};
    auto inbound = self->WaitInboundDelayAsync(self->CancelWithService());
    co_await inbound;
    co_return self->LogInfo(std::move(response));
}

Task<UpdateProfileResponse> MockUserNetworkService::UpdateProfileCoreAsync(MockUserNetworkService* self,
                                                                           UpdateProfileRequest request) {
    auto outbound = self->WaitOutboundDelayAsync(self->CancelWithService());
    co_await outbound;
    self->LogInfo(request);
    auto& profile = self->EnsureState().Profile;
    for (const auto& [key, value] : request.Profile) {
        profile.insert_or_assign(key, value);
    }
    self->SaveState();
    UpdateProfileResponse response{profile};
    auto inbound = self->WaitInboundDelayAsync(self->CancelWithService());
    co_await inbound;
    co_return self->LogInfo(std::move(response));
}

UserState& MockUserNetworkService::EnsureState() {
    if (!State) {
        State = UserState{};
    }
    return *State;
}

} // namespace Quillmoor::Fablegrove::User
