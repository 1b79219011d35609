/*
 * Connects the player model with the profile store. Loads and resets put the reply's profile into
 * the model. A single attribute change goes the other way, from the AttributeChanged event through
 * PushAttributeAsync to the store, whose reply then replaces the whole profile. That replacement
 * raises ProfileChanged and not AttributeChanged, so a push does not set off another one.
 */
#include "flow/user/UserService.h"

#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::User {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

UserService::UserService(std::shared_ptr<UserModel> model, std::shared_ptr<IUserNetworkService> networkService,
                         std::shared_ptr<Common::ILocalStorage> localStorage)
    : _log(LogManager::GetLogger(LogChannels::User)), _model(std::move(model)),
      _networkService(std::move(networkService)), _localStorage(std::move(localStorage)) {}

void UserService::Initialize() {
    AService::Initialize();
    User().SetId(_localStorage->GetString(UserIdKey));
    // The handler captures this, so the subscription has to end before the service does; Dispose
    // ends it.
    _attributeChanged = User().AttributeChanged.Subscribe([this](const std::string& key) { OnAttributeChanged(key); });
}

void UserService::Dispose() {
    AService::Dispose();
    _attributeChanged.Dispose();
}

void UserService::ClearLocalUserId() {
    // Removes the stored copy only. The model keeps its id, and requests made later in this run
    // still carry it.
    _localStorage->Delete(UserIdKey);
}

Task<> UserService::GetDataAsync() {
    return UpdateUserDataAsync(_networkService->GetDataAsync(), _model);
}

Task<> UserService::ResetStateAsync() {
    return UpdateUserDataAsync(_networkService->ResetStateAsync(), _model);
}

Task<> UserService::DeleteUserAsync(CancellationToken cancellationToken) {
    return WaitAsync(_networkService->DeleteUserAsync(User().Id(), std::move(cancellationToken)));
}

// The reply of a deletion says nothing the game uses.
Task<> UserService::WaitAsync(Task<std::optional<DeleteUserResponse>> request) {
    // Awaiting still matters without a result: a failed request throws here and so fails the
    // returned task.
    co_await request;
}

void UserService::UpdateUserData(std::optional<ProfileMap> profile) {
    User().SetProfile(std::move(profile));
}

// Past the request only the model is used, which the coroutine holds itself.
template <class TResponse>
Task<> UserService::UpdateUserDataAsync(Task<TResponse> request, std::shared_ptr<UserModel> model) {
    // A failed request throws here, before the model is touched.
    TResponse response = co_await request;
    model->User().SetProfile(std::move(response.Profile));
}

void UserService::OnAttributeChanged(const std::string& key) {
    // The key arrives by reference but is copied into the coroutine's parameter, since the push
    // can outlast the event call.
    PushAttributeAsync(_model, _networkService, key).Forget(_log);
}

Task<> UserService::PushAttributeAsync(std::shared_ptr<UserModel> model,
                                       std::shared_ptr<IUserNetworkService> networkService, std::string key) {
    auto& user = model->User();
    auto found = user.Profile().find(key);
    if (found == user.Profile().end()) {
        co_return;
    }
    UpdateProfileRequest request;
    request.UserId = user.Id();
    // Copies the entry before the await, because the reply replaces the map that found points
    // into.
    request.Profile.insert_or_assign(key, found->second);
    auto update = UpdateUserDataAsync(networkService->UpdateProfileAsync(std::move(request)), model);
    co_await update;
}

} // namespace Quillmoor::Fablegrove::User
