#pragma once

#include "platform/debugpanel/DebugPanel.h"
#include "platform/engagement/EngagementSdk.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engagement {

// The engagement library on the desktop: nothing leaves the machine. Every call is written to the console
// (the key never), identification succeeds a frame later, and in-app messages and pushes come from a
// file for trying them by hand:
//
//     {"messages": [{"name": "Welcome", "buttons": [{"label": "Claim", "action": "action=reward&rewardId=w1"},
//                                                    {"label": "Close"}]}],
//      "pushes": [{"name": "Refill", "payload": {"_sd": "action=purchase&productId=energy_pack"}}]}
//
// read at every start from engagement-messages.json in the data folder. Each message is a campaign whose
// assets are ready; the debug panel's "Engagement SDK" category shows a message, presses its buttons,
// dismisses it, and opens a push; its "Notifications permitted" row, there from the start, stands for the
// system's permission to post notifications (on unless switched off there). The link the game was started with arrives as an
// opened push whose "_sd" is the link's query, once, on the frame after the first start.
class DesktopEngagementSdk final : public IEngagementSdk {
public:
    static constexpr const char* MessagesFileName = "engagement-messages.json";
    static constexpr const char* DebugCategory = "Engagement SDK";
    static constexpr const char* LogPrefix = "[Engagement SDK] ";

    // The link the game was started with (the desktop's way of opening a notification).
    static void OpenLaunchLink(std::string link);

    // Without a path, the messages file in the data folder.
    explicit DesktopEngagementSdk(std::optional<std::string> messagesPath = std::nullopt);
    ~DesktopEngagementSdk() override;
    DesktopEngagementSdk(const DesktopEngagementSdk&) = delete;
    DesktopEngagementSdk& operator=(const DesktopEngagementSdk&) = delete;

    void Start(std::int64_t appId, const std::string& apiKey, EngagementConfig config) override;
    bool IsStarted() const override { return _started; }
    std::optional<std::string> UserId() const override;
    void Identify(const std::string& userId, IdentifySuccess onSuccess, IdentifyError onError) override;
    void NamedEvent(const std::string& name, const Parameters& payload) override;
    void UserUpdate(const Parameters& attributes) override;
    std::vector<std::shared_ptr<const ICampaign>> Campaigns() const override;
    Parameters QueryParameters(std::string_view query) const override { return ParseQuery(query); }
    bool AreNotificationsPermitted() const override { return _notificationsPermitted; }
    void SetNotificationsPermitted(bool permitted);

    // What the debug panel's rows do.
    void ShowMessage(const std::string& name);
    void PressButton(std::size_t index);
    void DismissMessage();
    void OpenPush(const std::string& name);

    const std::vector<InAppMessageFormat>& Messages() const { return _messages; }
    const std::optional<InAppMessageFormat>& ShownMessage() const { return _shown; }

private:
    struct Push;
    // Runs in the scope below.
    Tasks::Task<> AfterStartAsync();
    Tasks::Task<> IdentifyAsync(std::string userId, IdentifySuccess onSuccess);
    void LoadMessages();
    // The rows change on the next frame: a row's own action may be what changed them.
    void RequestDebugOptions();
    Tasks::Task<> RebuildDebugOptionsAsync();
    void RebuildDebugOptions();
    void RemoveDebugOptions();

    std::optional<std::string> _messagesPath;
    bool _started = false;
    std::string _userId;
    EngagementConfig _config;
    std::vector<InAppMessageFormat> _messages;
    std::vector<std::shared_ptr<Push>> _pushes;
    std::optional<InAppMessageFormat> _shown;
    bool _notificationsPermitted = true;
    std::vector<DebugPanel::DebugPanel::OptionPtr> _options;
    bool _optionsPending = false;
    // Last: a callback still waiting for its frame is dropped before the rest goes.
    Tasks::TaskScope _scope;
};

} // namespace Platform::Engagement
