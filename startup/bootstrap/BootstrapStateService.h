#pragma once

#include "flow/orchestration/AStateService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Dialogs {
class IDialogService;
}
namespace Quillmoor::Fablegrove::Consent {
class IConsentService;
}
namespace Quillmoor::Fablegrove::Swrve {
class SwrveService;
}

namespace Quillmoor::Fablegrove::Bootstrap {

// The state service of Bootstrap. Whenever Bootstrap is active (at start and after every restart): one
// frame, the consent question, the analytics context and "SessionStart" (once per process), then
// LogInRequired. A restart first shows the restart screen: the Default loading screen and an error
// dialog the player closes. Leaving Bootstrap starts the engagement library.
class BootstrapStateService final : public Orchestration::AStateService {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Dialogs::IDialogService, Consent::IConsentService, Swrve::SwrveService>;

    static constexpr const char* AppName = "Starbrindle";
    static constexpr const char* NoInternetDescription = "No internet connection. Please try again";

    BootstrapStateService(std::shared_ptr<Dialogs::IDialogService> dialogService,
                          std::shared_ptr<Consent::IConsentService> consentService,
                          std::shared_ptr<Swrve::SwrveService> swrveService);

    void Initialize() override;

    // Ends when the restart dialog has been closed and destroyed.
    Platform::Tasks::Task<> OnBootstrapRestartAsync();
    Platform::Tasks::Task<> OnBootstrapExitAsync();

    // The local time zone's offset from UTC now, in hours with one decimal ("5.5", "-3.0", "0.0").
    static std::string TimeZoneOffsetText();

protected:
    void OnStateEntry() override;
    bool IsValidState(Orchestration::State state) const override {
        return state == Orchestration::State::Bootstrap;
    }

private:
    Platform::Tasks::Task<> StartSessionAsync();
    Platform::Tasks::Task<> StartUpStepsAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> RestartScreenAsync();
    void FillAnalyticsContext();

    Log _log;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<Consent::IConsentService> _consentService;
    std::shared_ptr<Swrve::SwrveService> _swrveService;
    Platform::Core::Subscription _restartSubscription;
    Platform::Core::Subscription _exitSubscription;
    Platform::Core::Subscription _unsubscribeOnDispose;
};

} // namespace Quillmoor::Fablegrove::Bootstrap
