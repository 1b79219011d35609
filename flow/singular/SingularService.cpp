/*
 * Routes analytics events by name: "User" goes to SendUser, which sets the library's user id and
 * then its global properties, a name in AllowedEvents is filtered and forwarded, and other names
 * are dropped without a log line. Properties are filtered before they are logged, so the log shows
 * the same set the library gets. Initialize configures and starts the library, and each later use
 * checks the pointer first.
 */
#include "flow/singular/SingularService.h"

#include "flow/environment/EnvironmentConfig.h"
#include "framework/analytics/AnalyticsTools.h"
#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Singular {

namespace {
constexpr const char* UserEventName = "User";
constexpr const char* UserIdKey = "UserId";

std::string AsJson(const Analytics::AnalyticsProperties& properties) {
    return Platform::Json::Dump(Analytics::ToJson(properties));
}
} // namespace

// Names are matched exactly and in full: "AppLoadedDay3" passes, "AppLoadedDay2" does not.
const std::set<std::string> SingularService::AllowedEvents = {
    "SessionStart",  "SessionStart1",  "SessionStart2",  "AppLoaded",          "AppLoadedDay0",  "AppLoadedDay1",
    "AppLoadedDay3", "AppLoadedDay7",  "AppLoadedDay14", "AppLoadedDay28",     "PurchaseCompleted1",
    "QuestCompleted1"};
const std::set<std::string> SingularService::StripEventProperties = {
    "Platform",     "PlatformAdId", "PlatformDeviceId", "OS",       "OSVersion", "DeviceModel", "DeviceVendor",
    "ScreenResolution", "Language", "UserId",           "TZ",       "Blocks",    "Quests"};
// Differs from the event set: UserId is not listed, so the id also goes out as a global property,
// and TS is listed, although events keep it.
const std::set<std::string> SingularService::StripUserProperties = {
    "Platform",     "PlatformAdId",     "PlatformDeviceId", "OS", "OSVersion", "DeviceModel",
    "DeviceVendor", "ScreenResolution", "Language",         "TZ", "TS"};

SingularService::SingularService(std::shared_ptr<Platform::Attribution::IAttributionSdk> singularSdk)
    : _log(LogManager::GetLogger(LogChannels::Singular)), _singularSdk(std::move(singularSdk)) {}

void SingularService::Initialize() {
    if (!_singularSdk) {
        _log.Warning("No attribution library: events are only logged");
        return;
    }
    // The key and secret are set first so that the library has them when it starts.
    _singularSdk->SetApiKey(Environment::EnvironmentConfig::SingularApiKey());
    _singularSdk->SetApiSecret(Environment::EnvironmentConfig::SingularApiSecret());
    _singularSdk->Start();
    _singularSdk->TrackingOptIn();
}

void SingularService::SendEvent(const Analytics::IAnalyticsEvent& analyticsEvent) {
    const auto& name = analyticsEvent.Name();
    if (name == UserEventName) {
        SendUser(analyticsEvent.Properties());
        return;
    }
    if (!AllowedEvents.contains(name)) {
        return;
    }
    const auto properties = Analytics::AnalyticsTools::FilterProperties(analyticsEvent.Properties(), StripEventProperties);
    _log.Info("Event: name=" + name + ", properties=" + AsJson(properties));
    if (_singularSdk) {
        _singularSdk->Event(Analytics::ToJson(properties), name);
    }
}

void SingularService::SendUser(const Analytics::AnalyticsProperties& properties) {
    const auto userId = properties.find(UserIdKey);
    if (userId == properties.end()) {
        return;
    }
    const auto value = userId->second.Evaluate();
    // The id must be text. A "User" event whose UserId is missing or holds another type, such as a
    // number, is ignored as a whole, global properties included.
    const auto* id = std::get_if<std::string>(&value.Raw());
    if (!id) {
        return;
    }
    _log.Info("SetCustomUserId: name=" + *id);
    if (_singularSdk) {
        _singularSdk->SetCustomUserId(*id);
    }
    const auto userProperties = Analytics::AnalyticsTools::FilterProperties(properties, StripUserProperties);
    _log.Info(std::string("setUserProperties: name=") + UserEventName + ", properties=" + AsJson(userProperties));
    if (!_singularSdk) {
        return;
    }
    for (const auto& [key, property] : userProperties) {
        _singularSdk->SetGlobalProperty(key, property.ToText(), true);
    }
}

} // namespace Quillmoor::Fablegrove::Singular
