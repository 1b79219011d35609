#pragma once

#include "platform/json/Json.h"

#include <string>

namespace Platform::Attribution {

// The attribution client library: the calls the game makes of it, all on the main thread. The key and
// the secret are secrets: implementations never write them anywhere.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    // Set before Start.
    virtual void SetApiKey(const std::string& apiKey) = 0;
    virtual void SetApiSecret(const std::string& apiSecret) = 0;
    virtual void Start() = 0;
    virtual void TrackingOptIn() = 0;
    virtual void SetCustomUserId(const std::string& customUserId) = 0;
    // A property sent with every later event; an existing one is replaced only when `overrideExisting`.
    virtual void SetGlobalProperty(const std::string& key, const std::string& value, bool overrideExisting) = 0;
    // `attributes` is a JSON object.
    virtual void Event(const Json::JsonValue& attributes, const std::string& name) = 0;
};

} // namespace Platform::Attribution
