/*
 * Calls made through the interface are appended to public vectors, while the other methods send
 * events back through the weak listeners and callback of the configuration last passed to Start.
 * Nothing fires by itself: Identify only stores its callbacks, and the test takes one from the
 * record and invokes it. All state is plain public data, so a test can change answers such as the
 * user id at any moment.
 */
#pragma once

#include "platform/engagement/EngagementSdk.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Engagement {

// A scripted engagement library for tests: records every call, holds identifications until the test
// answers them, and plays the library's side (resources updated, messages, buttons, pushes) on demand.
class FakeEngagementSdk final : public IEngagementSdk {
public:
    struct Started {
        std::int64_t AppId = 0;
        std::string ApiKey;
    };
    struct Identification {
        std::string UserId;
        IdentifySuccess OnSuccess;
        IdentifyError OnError;
    };
    class Campaign final : public ICampaign {
    public:
        explicit Campaign(std::string name, bool ready = false) : Ready(ready), _name(std::move(name)) {}
        const std::string& Name() const override { return _name; }
        bool AreAssetsReady() const override { return Ready; }

        // Flipping this notifies nobody; call UpdateResources afterwards to run the configured
        // callback.
        bool Ready;

    private:
        std::string _name;
    };

    void Start(std::int64_t appId, const std::string& apiKey, EngagementConfig config) override {
        starts.push_back({appId, apiKey});
        // The parameter hides the member, hence this->. A second Start adds a record but replaces
        // the configuration, so later events go to the newest listeners.
        this->config = std::move(config);
    }
    // Derived from the record: clearing starts makes the library unstarted again, and UserId
    // returns nothing.
    bool IsStarted() const override { return !starts.empty(); }
    std::optional<std::string> UserId() const override {
        return IsStarted() ? std::optional<std::string>(sdkUserId) : std::nullopt;
    }
    void Identify(const std::string& userId, IdentifySuccess onSuccess, IdentifyError onError) override {
        identifications.push_back({userId, std::move(onSuccess), std::move(onError)});
    }
    void NamedEvent(const std::string& name, const Parameters& payload) override { events.emplace_back(name, payload); }
    void UserUpdate(const Parameters& attributes) override { userUpdates.push_back(attributes); }
    std::vector<std::shared_ptr<const ICampaign>> Campaigns() const override {
        // Copies the pointers, not the campaigns, so a later change to Ready shows through a list
        // already handed out.
        return {campaigns.begin(), campaigns.end()};
    }
    Parameters QueryParameters(std::string_view query) const override { return ParseQuery(query); }
    bool AreNotificationsPermitted() const override { return notificationsPermitted; }

    // The library's side.
    void UpdateResources() const {
        // Empty before Start or when the game set none; invoking an empty std::function would
        // throw.
        if (config.ResourcesUpdatedCallback) {
            config.ResourcesUpdatedCallback();
        }
    }
    void OpenPush(const PushPayload& payload) const {
        // The locked pointer keeps the listener alive during the call; one that is gone or was
        // never set makes this a no-op.
        if (auto listener = config.PushListener.lock()) {
            listener->OnOpenedFromPushNotification(payload);
        }
    }
    void ReceivePush(const PushPayload& payload) const {
        if (auto listener = config.PushListener.lock()) {
            listener->OnNotificationReceived(payload);
        }
    }
    void ShowMessage(const InAppMessageFormat& format) const {
        if (auto listener = config.InAppMessages.MessageListener.lock()) {
            // OnShow comes before OnShowing, on the same locked listener. The format is not
            // remembered, so DismissMessage has to be given it again.
            listener->OnShow(format);
            listener->OnShowing(format);
        }
    }
    void DismissMessage(const InAppMessageFormat& format) const {
        if (auto listener = config.InAppMessages.MessageListener.lock()) {
            listener->OnDismiss(format);
        }
    }
    // Reports the action only; a test that needs the message closed calls DismissMessage
    // afterwards.
    void PressButton(const std::string& action) const {
        if (auto listener = config.InAppMessages.CustomButtonListener.lock()) {
            listener->OnAction(action);
        }
    }

    std::vector<Started> starts;
    EngagementConfig config;
    std::string sdkUserId = "sdk-user-1";
    std::vector<Identification> identifications;
    std::vector<std::pair<std::string, Parameters>> events;
    std::vector<Parameters> userUpdates;
    std::vector<std::shared_ptr<Campaign>> campaigns;
    bool notificationsPermitted = true;
};

} // namespace Platform::Engagement
