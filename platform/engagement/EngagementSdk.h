#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engagement {

// Named text parameters: custom-event payloads, user attributes and the parameters of a deeplink query.
using Parameters = std::map<std::string, std::string>;

// What a push notification carries: a JSON object of its entries.
using PushPayload = Json::JsonValue;

// Where the service keeps the player's data.
enum class DataStack { Us, Eu };

// A button of an in-app message. An empty action only closes the message.
struct InAppMessageButton {
    std::string Label;
    std::string Action;
    FG_JSON_FIELDS(InAppMessageButton, FG_FIELD(Label), FG_FIELD(Action))
};

// An in-app message as the listeners see it.
struct InAppMessageFormat {
    std::string Name;
    std::vector<InAppMessageButton> Buttons;
    FG_JSON_FIELDS(InAppMessageFormat, FG_FIELD(Name), FG_FIELD(Buttons))
};

class IPushListener {
public:
    virtual ~IPushListener() = default;
    virtual void OnNotificationReceived(const PushPayload& notification) = 0;
    virtual void OnOpenedFromPushNotification(const PushPayload& notification) = 0;
};

class IInAppMessageListener {
public:
    virtual ~IInAppMessageListener() = default;
    virtual void OnShow(const InAppMessageFormat& format) = 0;
    virtual void OnShowing(const InAppMessageFormat& format) = 0;
    virtual void OnDismiss(const InAppMessageFormat& format) = 0;
};

class ICustomButtonListener {
public:
    virtual ~ICustomButtonListener() = default;
    // A message button with a custom action was pressed; the message closes after it.
    virtual void OnAction(const std::string& customAction) = 0;
};

struct InAppMessageConfig {
    std::weak_ptr<IInAppMessageListener> MessageListener;
    std::weak_ptr<ICustomButtonListener> CustomButtonListener;
};

// How the game starts the library. Listeners are held weakly: a listener that is gone hears nothing.
struct EngagementConfig {
    DataStack Stack = DataStack::Us;
    // Called whenever the library's resources (campaigns and their assets) were updated.
    std::function<void()> ResourcesUpdatedCallback;
    std::weak_ptr<IPushListener> PushListener;
    bool PushEnabled = false;
    InAppMessageConfig InAppMessages;
};

// A campaign the library runs for the player.
class ICampaign {
public:
    virtual ~ICampaign() = default;
    virtual const std::string& Name() const = 0;
    // The campaign's messages can be shown without waiting for downloads.
    virtual bool AreAssetsReady() const = 0;
};

// The customer-engagement client library: the calls the game makes of it. All of them come on the main
// thread, and every callback arrives there too.
class IEngagementSdk {
public:
    using IdentifySuccess = std::function<void(const std::string& status, const std::string& userId)>;
    using IdentifyError = std::function<void(int httpCode, const std::string& errorMessage)>;

    virtual ~IEngagementSdk() = default;

    // Starts the library, or replaces the configuration of a library already started. The key is a
    // secret: implementations never write it anywhere.
    virtual void Start(std::int64_t appId, const std::string& apiKey, EngagementConfig config) = 0;
    virtual bool IsStarted() const = 0;
    // The library's own id of the player; none before the start.
    virtual std::optional<std::string> UserId() const = 0;
    // Links the library's player to the game's player id; exactly one of the callbacks runs, later.
    virtual void Identify(const std::string& userId, IdentifySuccess onSuccess, IdentifyError onError) = 0;
    virtual void NamedEvent(const std::string& name, const Parameters& payload) = 0;
    virtual void UserUpdate(const Parameters& attributes) = 0;
    virtual std::vector<std::shared_ptr<const ICampaign>> Campaigns() const = 0;
    // The parameters of a deeplink query text.
    virtual Parameters QueryParameters(std::string_view query) const = 0;
    // Whether the operating system lets the game post notifications.
    virtual bool AreNotificationsPermitted() const = 0;
};

// "a=1&b=two%20words" into {a: 1, b: two words}: pairs split at '&', names and values percent-decoded
// with '+' as a space, a leading '?' ignored, a name without '=' given an empty value; empty names are
// dropped and the first of two equal names wins. Bytes that do not decode ("%zz") are kept as written.
Parameters ParseQuery(std::string_view query);

// The query of a link ("fablegrove://open?action=reward" gives "action=reward"), without its fragment;
// empty when the link has none.
std::string QueryOfLink(std::string_view link);

} // namespace Platform::Engagement
