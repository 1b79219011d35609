#pragma once

#include "framework/analytics/IAnalyticsEvent.h"

namespace Quillmoor::Fablegrove::Analytics {

// A sink for analytics events. Every tracer bound in the application context gets every event, in
// binding order; what one raises is logged by the service and does not reach the others.
class IAnalyticsTracer {
public:
    virtual ~IAnalyticsTracer() = default;

    virtual void SendEvent(const IAnalyticsEvent& analyticsEvent) = 0;
};

} // namespace Quillmoor::Fablegrove::Analytics
