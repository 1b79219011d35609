/*
 * Keeps the player in memory and the profile store in step. Initialize restores the id and starts
 * listening for attribute changes; Dispose stops listening. The coroutines are static and receive
 * the shared objects they need as parameters, so one that is still running does not reach into
 * this service's members.
 */
#pragma once

#include "flow/user/IUserNetworkService.h"
#include "flow/user/UserModel.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/ILocalStorage.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::User {

// Loads the profile and sends every attribute the game sets to the profile's store.
class UserService final : public Common::AService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<UserModel, IUserNetworkService, Common::ILocalStorage>;

    // Names the player id in local storage. With a different text, ids already saved would no
    // longer be found.
    static constexpr const char* UserIdKey = "UserId";

    // Only stores its dependencies; reading the id and subscribing wait for Initialize.
    UserService(std::shared_ptr<UserModel> model, std::shared_ptr<IUserNetworkService> networkService,
                std::shared_ptr<Common::ILocalStorage> localStorage);

    void Initialize() override;
    void Dispose() override;

    // Returns the concrete User, since SetId, SetProfile and AttributeChanged are not part of
    // IUser.
    Fablegrove::User::User& User() const { return _model->User(); }

    void ClearLocalUserId();
    // The task completes after the reply's profile has been handed to the model.
    Platform::Tasks::Task<> GetDataAsync();
    Platform::Tasks::Task<> ResetStateAsync();
    // Leaves the profile in memory and the stored id as they are; ClearLocalUserId removes the
    // latter.
    Platform::Tasks::Task<> DeleteUserAsync(Platform::Tasks::CancellationToken cancellationToken);
    // Replaces the profile in memory without sending anything to the store.
    void UpdateUserData(std::optional<ProfileMap> profile);

private:
    void OnAttributeChanged(const std::string& key);
    // Runs unobserved; a failure is logged and the attribute stays set in memory.
    static Platform::Tasks::Task<> PushAttributeAsync(std::shared_ptr<UserModel> model,
                                                      std::shared_ptr<IUserNetworkService> networkService,
                                                      std::string key);
    static Platform::Tasks::Task<> WaitAsync(Platform::Tasks::Task<std::optional<DeleteUserResponse>> request);
    template <class TResponse>
    static Platform::Tasks::Task<> UpdateUserDataAsync(Platform::Tasks::Task<TResponse> request,
                                                       std::shared_ptr<UserModel> model);

    Log _log;
    std::shared_ptr<UserModel> _model;
    std::shared_ptr<IUserNetworkService> _networkService;
    std::shared_ptr<Common::ILocalStorage> _localStorage;
    // Set by Initialize, so attributes set before that are not sent.
    Platform::Core::Subscription _attributeChanged;
};

} // namespace Quillmoor::Fablegrove::User
