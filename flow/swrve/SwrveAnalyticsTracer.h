#pragma once

#include "flow/swrve/ISwrveService.h"
#include "framework/analytics/IAnalyticsTracer.h"
#include "platform/di/Types.h"

#include <functional>
#include <set>
#include <string>

namespace Quillmoor::Fablegrove::Swrve {

// Forwards the few analytics events the engagement service takes, every value as text, to the action
// the engagement service sets.
class SwrveAnalyticsTracer final : public Analytics::IAnalyticsTracer {
public:
    using Interfaces = Platform::Di::Types<Analytics::IAnalyticsTracer>;
    using SendEventAction = std::function<void(const std::string& eventName, const SwrvePayload& payload)>;

    static const std::set<std::string> AllowedEvents;

    void SendEvent(const Analytics::IAnalyticsEvent& analyticsEvent) override;

    // Set by the engagement service while it lives.
    SendEventAction SendEventToSwrve;
};

} // namespace Quillmoor::Fablegrove::Swrve
