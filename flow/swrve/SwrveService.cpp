/*
 * Keeps one wait for the campaigns per start of the library. Init creates the wait and its
 * cancellation source, begins the timeout and then starts the library; the library's resources
 * callback starts a polling loop that completes the wait, and IdentifyAsync lets the caller wait
 * for it. Ready assets, a failed check, the timeout or the end of the service can each end the
 * wait. Callbacks passed as lambdas check a scope watch first, so one that comes after the scope
 * has closed does nothing. Pushes and message buttons both lead to ProcessDeeplinkQuery.
 */
#include "flow/swrve/SwrveService.h"

#include "flow/environment/EnvironmentConfig.h"
#include "framework/common/extensions/SystemInfoTools.h"
#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"

#include <cmath>
#include <fmt/format.h>

namespace Quillmoor::Fablegrove::Swrve {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

SwrveService::SwrveService(std::shared_ptr<Deeplink::DeeplinkService> deeplinkService,
                           std::shared_ptr<Common::IJsonSerializer> jsonSerializer,
                           std::shared_ptr<User::IUserModel> userModel,
                           std::shared_ptr<LoadingScreen::LoadingScreenService> loadingScreenService,
                           std::shared_ptr<SwrveAnalyticsTracer> tracer,
                           std::shared_ptr<Platform::Engagement::IEngagementSdk> sdk)
    : _log(LogManager::GetLogger(LogChannels::Swrve)), _deeplinkService(std::move(deeplinkService)),
      _jsonSerializer(std::move(jsonSerializer)), _userModel(std::move(userModel)),
      _loadingScreenService(std::move(loadingScreenService)), _tracer(std::move(tracer)), _sdk(std::move(sdk)) {
    if (_tracer) {
        // The action captures a bare this, so it has to be cleared before the service is gone.
        // Dispose does that, and the destructor repeats it for a service that was never disposed.
        _tracer->SendEventToSwrve = [this](const std::string& eventName, const SwrvePayload& payload) {
            SendCustomEvent(eventName, payload);
        };
    }
}

SwrveService::~SwrveService() {
    if (_tracer) {
        _tracer->SendEventToSwrve = nullptr;
    }
}

void SwrveService::Dispose() {
    // The tracer may be asked for events after this service has gone.
    if (_tracer) {
        _tracer->SendEventToSwrve = nullptr;
    }
    AService::Dispose();
}

std::optional<std::string> SwrveService::UserId() const {
    if (!_sdk->IsStarted()) {
        return std::nullopt;
    }
    return _sdk->UserId();
}

// The service must already be owned by a shared_ptr, otherwise weak_from_this is empty and the
// library gets no listeners.
void SwrveService::Init() {
    TaskCompletionSource<> waitForCampaigns;
    // Linked to the service's own token, so ending the service also cancels the wait.
    auto cancelCampaigns = CancellationTokenSource::CreateLinkedTokenSource(CancelWithService());
    // The registration lives as long as the source: a wait that an earlier start began still ends.
    cancelCampaigns.Token().Register([waitForCampaigns]() mutable { waitForCampaigns.TrySetCanceled(); }).Detach();
    // Both members are set before the library starts, because its resources callback reads them
    // and returns early while they are empty.
    _waitForCampaigns = waitForCampaigns;
    _cancelCampaigns = cancelCampaigns;
    Scope().Start(&SwrveService::CancelCampaignsAfterTimeoutAsync, this, cancelCampaigns).Forget(_log);

    Platform::Engagement::EngagementConfig config;
    config.Stack = Platform::Engagement::DataStack::Eu;
    auto watch = Scope().Watch();
    config.ResourcesUpdatedCallback = [this, watch] {
        if (watch.IsOpen()) {
            OnResourcesUpdatedCallback();
        }
    };
    const auto self = weak_from_this();
    config.PushListener = self;
    config.PushEnabled = true;
    config.InAppMessages.MessageListener = self;
    config.InAppMessages.CustomButtonListener = self;
    _sdk->Start(Environment::EnvironmentConfig::SwrveAppId(), Environment::EnvironmentConfig::SwrveApiKey(),
                std::move(config));
}

// The source comes by value, so this timeout keeps to the start it belongs to even after a later
// Init has replaced _cancelCampaigns.
Task<> SwrveService::CancelCampaignsAfterTimeoutAsync(CancellationTokenSource source) {
    // Seconds to milliseconds: 30.0 * 1000.0 gives 30000.
    const auto milliseconds = static_cast<std::int64_t>(std::llround(CampaignsTimeout * 1000.0));
    auto waited = co_await Outcome(Platform::Tasks::Delay(milliseconds, Platform::Tasks::DelayType::DeltaTime,
                                                          source.Token()));
    // A cancelled delay means the source is cancelled already. Otherwise it is cancelled even if
    // the wait has completed: the wait's result stays, while loops still polling stop and later
    // resources callbacks are ignored until the next Init.
    if (!waited.IsCanceled()) {
        source.Cancel();
    }
}

Task<> SwrveService::IdentifyAsync(CancellationToken cancellationToken) {
    return Scope().Start(&SwrveService::IdentifyAndWaitAsync, this, std::move(cancellationToken));
}

Task<> SwrveService::IdentifyAndWaitAsync(CancellationToken cancellationToken) {
    if (const auto& userId = _userModel->User().Id()) {
        Identify(*userId);
    } else {
        _log.Error("Identify skipped: the player has no id yet");
    }
    // Sent even when the player has no id and Identify was skipped.
    SendUserUpdate({{DeviceIdKey, Common::SystemInfoTools::DeviceId()}});
    if (!_waitForCampaigns) {
        // The library was never started: there are no campaigns to wait for.
        co_return;
    }
    // The caller's token ends only this call's waiting; the shared wait goes on for others.
    // Outcome turns a wait cancelled by the timeout into a plain result, so the caller continues
    // normally.
    TaskCompletionSource<> tokenCancelled;
    auto registration = cancellationToken.Register([tokenCancelled]() mutable { tokenCancelled.TrySetResult(); });
    co_await Outcome(Platform::Tasks::WhenAny(_waitForCampaigns->Task(), tokenCancelled.Task()));
}

// Returns without waiting for the answer, which is only logged, so IdentifyAsync can finish before
// the identification has succeeded or failed.
void SwrveService::Identify(const std::string& userId) {
    auto watch = Scope().Watch();
    _sdk->Identify(
        userId,
        [this, watch](const std::string& status, const std::string& swrveId) {
            if (watch.IsOpen()) {
                _log.Info("Identify success: status=" + status + ", swrve_id=" + swrveId);
            }
        },
        [this, watch](int httpCode, const std::string& errorMessage) {
            if (watch.IsOpen()) {
                _log.Error(fmt::format("Identify error: httpCode={0}, errorMessage={1}", httpCode, errorMessage));
            }
        });
}

void SwrveService::SendCustomEvent(const std::string& eventName, const std::optional<SwrvePayload>& payload) {
    _log.Info("SendCustomEvent: " + eventName + ", payload=" + _jsonSerializer->SerializeToJson(payload));
    // No payload is sent as an empty map.
    _sdk->NamedEvent(eventName, payload.value_or(SwrvePayload{}));
}

void SwrveService::SendUserUpdate(const SwrvePayload& attributes) {
    _sdk->UserUpdate(attributes);
}

bool SwrveService::AreNotificationsPermitted() const {
    return _sdk->AreNotificationsPermitted();
}

// May run several times per start, and each call starts its own loop. The loop gets the current
// wait and token as copies, so it ends the wait it was started for even if Init runs again
// meanwhile.
void SwrveService::OnResourcesUpdatedCallback() {
    if (!_waitForCampaigns || !_cancelCampaigns || _cancelCampaigns->IsCancellationRequested()) {
        return;
    }
    Scope()
        .Start(&SwrveService::WaitForCampaignsAsync, this, *_waitForCampaigns, _cancelCampaigns->Token())
        .Forget(_log);
}

// The first check comes at once and the next ones 100 ms apart, so assets ready after 250 ms are
// noticed at about 300 ms.
Task<> SwrveService::WaitForCampaignsAsync(TaskCompletionSource<> waitForCampaigns,
                                           CancellationToken cancellationToken) {
    while (!cancellationToken.IsCancellationRequested()) {
        bool ready = false;
        try {
            ready = AreCampaignAssetsReady();
        } catch (...) {
            _log.Exception(std::current_exception());
            // A failed check ends the wait as if the assets were ready, so the player is not held
            // up until the timeout.
            break;
        }
        if (ready) {
            break;
        }
        auto waited = co_await Outcome(Platform::Tasks::Delay(
            CampaignsPollMilliseconds, Platform::Tasks::DelayType::DeltaTime, cancellationToken));
        if (waited.IsCanceled()) {
            break;
        }
    }
    // The first loop to finish ends the wait; the others find it ended.
    waitForCampaigns.TrySetResult();
}

// Null entries are skipped, and an empty campaign list counts as ready.
bool SwrveService::AreCampaignAssetsReady() const {
    for (const auto& campaign : _sdk->Campaigns()) {
        if (campaign && !campaign->AreAssetsReady()) {
            return false;
        }
    }
    return true;
}

void SwrveService::OnNotificationReceived(const Platform::Engagement::PushPayload& notification) {
    _log.Info("NotificationReceived: " + Platform::Json::Dump(notification));
}

void SwrveService::OnOpenedFromPushNotification(const Platform::Engagement::PushPayload& notification) {
    _log.Info("OpenedFromPushNotification: " + Platform::Json::Dump(notification));
    if (!notification.is_object()) {
        return;
    }
    const auto query = notification.find(DeeplinkQueryKey);
    // A push without a text entry under this key is only logged.
    if (query != notification.end() && query->is_string()) {
        ProcessDeeplinkQuery(query->get<std::string>());
    }
}

void SwrveService::OnShow(const Platform::Engagement::InAppMessageFormat& format) {
    _log.Info("Show message: " + format.Name);
    // Input behind the message stays blocked until it is dismissed.
    _loadingScreenService->Show(LoadingScreen::LoadingScreenType::Transparent);
}

void SwrveService::OnShowing(const Platform::Engagement::InAppMessageFormat&) {}

void SwrveService::OnDismiss(const Platform::Engagement::InAppMessageFormat& format) {
    _log.Info("Dismiss message: " + format.Name);
    _loadingScreenService->Hide();
}

// A button's action text is taken as a query of the same form as a push's.
void SwrveService::OnAction(const std::string& customAction) {
    _log.Info("Custom action: " + customAction);
    ProcessDeeplinkQuery(customAction);
}

void SwrveService::ProcessDeeplinkQuery(const std::string& query) {
    if (query.empty()) {
        return;
    }
    _deeplinkService->Execute(_sdk->QueryParameters(query));
}

} // namespace Quillmoor::Fablegrove::Swrve
