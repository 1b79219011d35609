#pragma once

#include "flow/deeplink/DeeplinkService.h"
#include "flow/swrve/ISwrveService.h"
#include "flow/swrve/SwrveAnalyticsTracer.h"
#include "flow/user/IUserModel.h"
#include "framework/common/bases/AService.h"
#include "framework/common/storage/IJsonSerializer.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engagement/EngagementSdk.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/loadingscreen/LoadingScreenService.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Swrve {

// The game's side of the engagement library: starts it with the game's listeners, identifies the player
// and waits (at most CampaignsTimeout after the start) until the campaigns' assets are ready, sends custom
// events and user attributes, blocks input under in-app messages, and turns message buttons and opened
// pushes into deeplinks. The application id and key come from the deployment settings and are never
// logged.
class SwrveService final : public Common::AService,
                           public ISwrveService,
                           public Platform::Engagement::IPushListener,
                           public Platform::Engagement::IInAppMessageListener,
                           public Platform::Engagement::ICustomButtonListener,
                           public std::enable_shared_from_this<SwrveService> {
public:
    using Interfaces = Platform::Di::Types<ISwrveService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Deeplink::DeeplinkService, Common::IJsonSerializer, User::IUserModel,
                                       LoadingScreen::LoadingScreenService, SwrveAnalyticsTracer,
                                       Platform::Engagement::IEngagementSdk>;

    static constexpr double CampaignsTimeout = 30.0;
    static constexpr int CampaignsPollMilliseconds = 100;
    // The entry of a push notification that holds its deeplink query.
    static constexpr const char* DeeplinkQueryKey = "_sd";
    static constexpr const char* DeviceIdKey = "DeviceId";

    SwrveService(std::shared_ptr<Deeplink::DeeplinkService> deeplinkService,
                 std::shared_ptr<Common::IJsonSerializer> jsonSerializer, std::shared_ptr<User::IUserModel> userModel,
                 std::shared_ptr<LoadingScreen::LoadingScreenService> loadingScreenService,
                 std::shared_ptr<SwrveAnalyticsTracer> tracer,
                 std::shared_ptr<Platform::Engagement::IEngagementSdk> sdk);
    ~SwrveService() override;

    void Dispose() override;

    // The library's id of the player once it has started, else none.
    std::optional<std::string> UserId() const;

    // Starts the library; at every exit from the bootstrap, so again after each restart. Its failures reach
    // the caller.
    void Init();
    // Identifies the player, sends the device id and waits for the campaigns; never fails because of them.
    Platform::Tasks::Task<> IdentifyAsync(Platform::Tasks::CancellationToken cancellationToken);
    void Identify(const std::string& userId);
    void SendCustomEvent(const std::string& eventName, const std::optional<SwrvePayload>& payload) override;
    void SendUserUpdate(const SwrvePayload& attributes);
    // Whether the system lets the game post notifications, as the library reports it.
    bool AreNotificationsPermitted() const;

    // Called by the library.
    void OnResourcesUpdatedCallback();
    void OnNotificationReceived(const Platform::Engagement::PushPayload& notification) override;
    void OnOpenedFromPushNotification(const Platform::Engagement::PushPayload& notification) override;
    void OnShow(const Platform::Engagement::InAppMessageFormat& format) override;
    void OnShowing(const Platform::Engagement::InAppMessageFormat& format) override;
    void OnDismiss(const Platform::Engagement::InAppMessageFormat& format) override;
    void OnAction(const std::string& customAction) override;

private:
    // These run in the service's scope.
    Platform::Tasks::Task<> IdentifyAndWaitAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> CancelCampaignsAfterTimeoutAsync(Platform::Tasks::CancellationTokenSource source);
    Platform::Tasks::Task<> WaitForCampaignsAsync(Platform::Tasks::TaskCompletionSource<> waitForCampaigns,
                                                  Platform::Tasks::CancellationToken cancellationToken);
    bool AreCampaignAssetsReady() const;
    void ProcessDeeplinkQuery(const std::string& query);

    Log _log;
    std::optional<Platform::Tasks::CancellationTokenSource> _cancelCampaigns;
    std::optional<Platform::Tasks::TaskCompletionSource<>> _waitForCampaigns;
    Platform::Core::Subscription _campaignsCancelled;
    std::shared_ptr<Deeplink::DeeplinkService> _deeplinkService;
    std::shared_ptr<Common::IJsonSerializer> _jsonSerializer;
    std::shared_ptr<User::IUserModel> _userModel;
    std::shared_ptr<LoadingScreen::LoadingScreenService> _loadingScreenService;
    std::shared_ptr<SwrveAnalyticsTracer> _tracer;
    std::shared_ptr<Platform::Engagement::IEngagementSdk> _sdk;
};

} // namespace Quillmoor::Fablegrove::Swrve
