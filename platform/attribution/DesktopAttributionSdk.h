#pragma once

#include "platform/attribution/AttributionSdk.h"

#include <map>
#include <string>

namespace Platform::Attribution {

// The attribution library on the desktop: nothing leaves the machine; every call is written to the console
// (the key and the secret never, only whether they were given).
class DesktopAttributionSdk final : public IAttributionSdk {
public:
    static constexpr const char* LogPrefix = "[Attribution SDK] ";

    void SetApiKey(const std::string& apiKey) override { _hasKey = !apiKey.empty(); }
    void SetApiSecret(const std::string& apiSecret) override { _hasSecret = !apiSecret.empty(); }
    void Start() override;
    void TrackingOptIn() override;
    void SetCustomUserId(const std::string& customUserId) override;
    void SetGlobalProperty(const std::string& key, const std::string& value, bool overrideExisting) override;
    void Event(const Json::JsonValue& attributes, const std::string& name) override;

    const std::map<std::string, std::string>& GlobalProperties() const { return _globalProperties; }

private:
    bool _hasKey = false;
    bool _hasSecret = false;
    std::map<std::string, std::string> _globalProperties;
};

} // namespace Platform::Attribution
