/*
 * Runs the start-up steps when Bootstrap is entered, and answers the orchestration's restart and
 * exit events. OnStateEntry starts StartSessionAsync, which awaits StartUpStepsAsync and turns a
 * fault into a restart; steps that succeed end in LogInRequired. The subscriptions made in
 * Initialize are released through the service's cancellation token. The SessionId key in the
 * shared analytics context tells whether the session has already been announced.
 */
#include "startup/bootstrap/BootstrapStateService.h"

#include "flow/consent/IConsentService.h"
#include "flow/swrve/SwrveService.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/SystemInfoTools.h"
#include "framework/common/extensions/VersionTools.h"
#include "framework/logging/LogManager.h"
#include "platform/net/Reachability.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"
#include "platform/tasks/Waits.h"
#include "presentation/dialogs/IDialogService.h"

#include <cstdio>
#include <ctime>

namespace Quillmoor::Fablegrove::Bootstrap {

using Common::SystemInfoTools;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

BootstrapStateService::BootstrapStateService(std::shared_ptr<Dialogs::IDialogService> dialogService,
                                             std::shared_ptr<Consent::IConsentService> consentService,
                                             std::shared_ptr<Swrve::SwrveService> swrveService)
    : _log(LogManager::GetLogger(LogChannels::Orchestration)), _dialogService(std::move(dialogService)),
      _consentService(std::move(consentService)), _swrveService(std::move(swrveService)) {}

void BootstrapStateService::Initialize() {
    // Finds Bootstrap active at start and begins the start-up steps, which wait a frame first.
    AStateService::Initialize();
    _restartSubscription =
        OrchestrationService()->BootstrapRestartAsync.Subscribe([this] { return OnBootstrapRestartAsync(); });
    _exitSubscription = OrchestrationService()->BootstrapExitAsync.Subscribe([this] { return OnBootstrapExitAsync(); });
    // Ties both subscriptions to the token, so the handlers, which capture `this`, are released
    // when the service is cancelled.
    _unsubscribeOnDispose = CancelWithService().Register([this] {
        _restartSubscription.Dispose();
        _exitSubscription.Dispose();
    });
}

void BootstrapStateService::OnStateEntry() {
    // Nothing awaits this task, so StartSessionAsync has to deal with a fault itself.
    auto steps = Scope().Start(&BootstrapStateService::StartSessionAsync, this);
    (void)steps;
}

Task<> BootstrapStateService::StartSessionAsync() {
    auto steps = Scope().Start(&BootstrapStateService::StartUpStepsAsync, this, CancelWithService());
    // Awaiting the outcome brings a failure back as a value to inspect. Only a faulted one is
    // logged and restarts; otherwise the task just ends.
    const auto outcome = co_await Outcome(steps);
    if (outcome.IsFaulted()) {
        _log.Exception(outcome.Error());
        OrchestrationService()->Restart();
    }
}

Task<> BootstrapStateService::StartUpStepsAsync(CancellationToken cancellationToken) {
    co_await Platform::Tasks::NextFrame(cancellationToken);
    auto consent = _consentService->AskConsent(cancellationToken);
    co_await consent;
    // The service may have been cancelled while the consent question was open; without this check
    // the session event and LogInRequired could still go out.
    cancellationToken.ThrowIfCancellationRequested();
    auto& context = AnalyticsService()->Context();
    // After a restart the key is still in the context, so both the fill and the event are skipped.
    // The fill comes first so that the context is complete when the event is sent.
    if (!context.contains(Analytics::AnalyticsDataKeys::SessionId)) {
        FillAnalyticsContext();
        AnalyticsService()->SendEvent(Analytics::AnalyticsEventNames::SessionStart);
    }
    OrchestrationService()->LogInRequired();
}

void BootstrapStateService::FillAnalyticsContext() {
    using Keys = Analytics::AnalyticsDataKeys;
    auto& context = AnalyticsService()->Context();
    context.insert_or_assign(Keys::Platform, SystemInfoTools::Platform());
    context.insert_or_assign(Keys::DeviceId, SystemInfoTools::DeviceId());
    // An id that is not valid leaves its key out of the context, instead of storing an unusable
    // value. The platform device id below follows the same rule, and an empty vendor is left out
    // too.
    if (const auto adId = SystemInfoTools::PlatformAdId(); SystemInfoTools::IsValidSystemId(adId)) {
        context.insert_or_assign(Keys::PlatformAdId, adId);
    }
    if (const auto deviceId = SystemInfoTools::PlatformDeviceId(); SystemInfoTools::IsValidSystemId(deviceId)) {
        context.insert_or_assign(Keys::PlatformDeviceId, deviceId);
    }
    context.insert_or_assign(Keys::App, AppName);
    context.insert_or_assign(Keys::AppVersion, Common::VersionTools::Version());
    context.insert_or_assign(Keys::OS, SystemInfoTools::OS());
    context.insert_or_assign(Keys::OSVersion, SystemInfoTools::OSVersion());
    // Storing this key is what keeps StartUpStepsAsync from filling the context a second time.
    context.insert_or_assign(Keys::SessionId, SystemInfoTools::DeviceSessionId());
    context.insert_or_assign(Keys::DeviceModel, SystemInfoTools::DeviceModel());
    if (const auto vendor = SystemInfoTools::DeviceVendor(); !vendor.empty()) {
        context.insert_or_assign(Keys::DeviceVendor, vendor);
    }
    context.insert_or_assign(Keys::ScreenResolution, SystemInfoTools::ScreenResolution());
    context.insert_or_assign(Keys::Language, SystemInfoTools::SystemLanguageISOCode());
    context.insert_or_assign(Keys::TZ, TimeZoneOffsetText());
}

std::string BootstrapStateService::TimeZoneOffsetText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    // tm_gmtoff is in seconds east of UTC and includes daylight saving: 19800 / 3600 gives "5.5",
    // and -12600 gives "-3.5".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(local.tm_gmtoff) / 3600.0);
    return text;
}

Task<> BootstrapStateService::OnBootstrapRestartAsync() {
    return Scope().Start(&BootstrapStateService::RestartScreenAsync, this);
}

Task<> BootstrapStateService::RestartScreenAsync() {
    LoadingScreenService()->Show(LoadingScreen::LoadingScreenType::Default);
    LoadingScreenService()->ResetShowCount();
    const bool offline =
        Platform::Net::InternetReachability() == Platform::Net::NetworkReachability::NotReachable;
    // Reachability is read once and only picks the text: offline passes the no-internet
    // description, otherwise the dialog service's default arguments apply.
    auto dialog = offline ? _dialogService->ShowErrorDialog(std::nullopt, std::string(NoInternetDescription))
                          : _dialogService->ShowErrorDialog();
    // Without a dialog there is nothing to wait for, so the task ends at once and the restart is
    // not held up.
    if (dialog) {
        auto closed = dialog->WaitForDisposeAsync();
        co_await closed;
    }
}

Task<> BootstrapStateService::OnBootstrapExitAsync() {
    // This is a plain function, not a coroutine: Init has returned or thrown before the completed
    // task is handed back. A failure is logged and goes no further, so it cannot stop the exit
    // from Bootstrap.
    try {
        _swrveService->Init();
    } catch (...) {
        _log.Exception(std::current_exception());
    }
    return Platform::Tasks::CompletedTask();
}

} // namespace Quillmoor::Fablegrove::Bootstrap
