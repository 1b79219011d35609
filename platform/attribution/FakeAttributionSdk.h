/*
 * Stores attribution calls in memory so that a test can check both their order and their values.
 * The names of all calls go into one list, while the values go into a field or list for their
 * kind. The two line up by position: the second "SetGlobalProperty" in the call list belongs to
 * the second stored property.
 */
#pragma once

#include "platform/attribution/AttributionSdk.h"

#include <string>
#include <utility>
#include <vector>

namespace Platform::Attribution {

// Records every call, in order, for tests: "SetApiKey", "Start", "Event AppLoaded" and so on in `calls`,
// with the values in the fields below.
class FakeAttributionSdk final : public IAttributionSdk {
public:
    struct GlobalProperty {
        std::string Key;
        std::string Value;
        bool OverrideExisting = false;
    };
    struct SentEvent {
        std::string Name;
        std::string AttributesJson;
    };

    void SetApiKey(const std::string& value) override {
        calls.push_back("SetApiKey");
        // Only the latest key is kept, though each call stays in the list.
        apiKey = value;
    }
    void SetApiSecret(const std::string& value) override {
        calls.push_back("SetApiSecret");
        apiSecret = value;
    }
    void Start() override { calls.push_back("Start"); }
    void TrackingOptIn() override { calls.push_back("TrackingOptIn"); }
    void SetCustomUserId(const std::string& value) override {
        calls.push_back("SetCustomUserId");
        customUserIds.push_back(value);
    }
    void SetGlobalProperty(const std::string& key, const std::string& value, bool overrideExisting) override {
        calls.push_back("SetGlobalProperty");
        // The override flag is recorded, not applied: setting one key twice gives two entries,
        // whatever the flag says.
        globalProperties.push_back({key, value, overrideExisting});
    }
    void Event(const Json::JsonValue& attributes, const std::string& name) override {
        calls.push_back("Event " + name);
        // The attributes are turned into text at once, so a test compares strings and holds no
        // reference to the caller's JSON.
        events.push_back({name, Json::Dump(attributes)});
    }

    std::vector<std::string> calls;
    std::string apiKey;
    std::string apiSecret;
    std::vector<std::string> customUserIds;
    std::vector<GlobalProperty> globalProperties;
    std::vector<SentEvent> events;
};

} // namespace Platform::Attribution
