#pragma once

#include "framework/analytics/IAnalyticsTracer.h"
#include "framework/logging/Log.h"
#include "platform/attribution/AttributionSdk.h"
#include "platform/di/Types.h"

#include <memory>
#include <set>
#include <string>

namespace Quillmoor::Fablegrove::Singular {

// The attribution sink: starts the library with the deployment's key and secret and opts in to tracking;
// "User" sets the library's user id and global properties; a short list of retention and first-time
// events is forwarded without the device keys; everything else stays out.
class SingularService final : public Analytics::IAnalyticsTracer, public Platform::Di::IInitializable {
public:
    using Interfaces = Platform::Di::Types<Analytics::IAnalyticsTracer, Platform::Di::IInitializable>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<std::shared_ptr<Platform::Attribution::IAttributionSdk>>>;

    static const std::set<std::string> AllowedEvents;
    static const std::set<std::string> StripEventProperties;
    static const std::set<std::string> StripUserProperties;

    // Without a library (none was made) the sink only logs.
    explicit SingularService(std::shared_ptr<Platform::Attribution::IAttributionSdk> singularSdk);

    void Initialize() override;
    void SendEvent(const Analytics::IAnalyticsEvent& analyticsEvent) override;

private:
    void SendUser(const Analytics::AnalyticsProperties& properties);

    Log _log;
    std::shared_ptr<Platform::Attribution::IAttributionSdk> _singularSdk;
};

} // namespace Quillmoor::Fablegrove::Singular
