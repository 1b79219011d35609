#pragma once

#include "flow/orchestration/AStateService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Deeplink {
class IRewardDeeplinkHandle;
}

namespace Quillmoor::Fablegrove::LogIn {

class LogInService;

// The state service of LogIn: logs in on every entry, then lets the reward deeplinks that waited for the
// log-in through and fires LoggedIn. A failure reaches the state machine, which restarts.
class LogInStateService final : public Orchestration::AStateService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<LogInService, Platform::Di::Optional<Deeplink::IRewardDeeplinkHandle>>;

    LogInStateService(std::shared_ptr<LogInService> logInService,
                      std::shared_ptr<Deeplink::IRewardDeeplinkHandle> rewardDeeplinkHandle);

    void Initialize() override;

    Platform::Tasks::Task<> OnLogInEntryAsync();

protected:
    bool IsValidState(Orchestration::State state) const override { return state == Orchestration::State::LogIn; }

private:
    Platform::Tasks::Task<> LogInEntryAsync();

    std::shared_ptr<LogInService> _logInService;
    std::shared_ptr<Deeplink::IRewardDeeplinkHandle> _rewardDeeplinkHandle;
    Platform::Core::Subscription _entrySubscription;
    Platform::Core::Subscription _unsubscribeOnDispose;
};

} // namespace Quillmoor::Fablegrove::LogIn
