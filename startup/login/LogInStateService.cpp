/*
 * Ties the log-in to the orchestration: each entry into the state starts a coroutine that awaits
 * LogInService and then reports success.
 */
#include "startup/login/LogInStateService.h"

#include "flow/deeplink/IDeeplinkHandle.h"
#include "startup/login/LogInService.h"

namespace Quillmoor::Fablegrove::LogIn {

using Platform::Tasks::Task;

LogInStateService::LogInStateService(std::shared_ptr<LogInService> logInService,
                                     std::shared_ptr<Deeplink::IRewardDeeplinkHandle> rewardDeeplinkHandle)
    : _logInService(std::move(logInService)), _rewardDeeplinkHandle(std::move(rewardDeeplinkHandle)) {}

void LogInStateService::Initialize() {
    AStateService::Initialize();
    _entrySubscription = OrchestrationService()->LogInEntryAsync.Subscribe([this] { return OnLogInEntryAsync(); });
    // The entry handler captures a bare this, so it is unsubscribed once the service's token is
    // cancelled.
    _unsubscribeOnDispose = CancelWithService().Register([this] { _entrySubscription.Dispose(); });
}

Task<> LogInStateService::OnLogInEntryAsync() {
    return Scope().Start(&LogInStateService::LogInEntryAsync, this);
}

Task<> LogInStateService::LogInEntryAsync() {
    auto logIn = _logInService->LogInAsync(CancelWithService());
    // A failed log-in throws here, so neither the deeplink handle nor LoggedIn is reached.
    co_await logIn;
    // The handle is an optional dependency and may be null.
    if (_rewardDeeplinkHandle) {
        _rewardDeeplinkHandle->SetReady();
    }
    OrchestrationService()->LoggedIn();
}

} // namespace Quillmoor::Fablegrove::LogIn
