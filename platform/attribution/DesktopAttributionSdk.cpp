/*
 * Writes attribution calls as console lines under one prefix. The key and secret setters only
 * record whether a value was given, and Start reports what is missing, so they must be called
 * before it.
 */
#include "platform/attribution/DesktopAttributionSdk.h"

#include "platform/core/Console.h"
#include "platform/json/JsonBinding.h"

namespace Platform::Attribution {

namespace {
void Write(const std::string& line) {
    Core::Console::Log(std::string(DesktopAttributionSdk::LogPrefix) + line);
}
} // namespace

void DesktopAttributionSdk::Start() {
    // The case where both are missing comes first, because the test for the key alone would match
    // it too.
    const char* missing = !_hasKey && !_hasSecret ? " without an API key and secret"
                          : !_hasKey              ? " without an API key"
                          : !_hasSecret           ? " without a secret"
                                                  : "";
    Write(std::string("started") + missing);
}

void DesktopAttributionSdk::TrackingOptIn() {
    Write("tracking opted in");
}

void DesktopAttributionSdk::SetCustomUserId(const std::string& customUserId) {
    Write("custom user id " + customUserId);
}

void DesktopAttributionSdk::SetGlobalProperty(const std::string& key, const std::string& value,
                                              bool overrideExisting) {
    // After "level" was set to "1", setting it to "2" without override keeps "1" and writes no
    // line; with override it stores and logs "2".
    if (!overrideExisting && _globalProperties.contains(key)) {
        return;
    }
    _globalProperties[key] = value;
    Write("global property " + key + "=" + value);
}

void DesktopAttributionSdk::Event(const Json::JsonValue& attributes, const std::string& name) {
    Write("event " + name + " " + Json::Dump(attributes));
}

} // namespace Platform::Attribution
