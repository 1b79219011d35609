#pragma once

#include "framework/analytics/AnalyticsValue.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Analytics {

// An event as the sinks see it: its name and the enriched properties.
class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;

    virtual const std::string& Name() const = 0;
    virtual const AnalyticsProperties& Properties() const = 0;
    // The same map, for a sink that keeps it past the call (batching); copy it before changing it.
    virtual std::shared_ptr<const AnalyticsProperties> SharedProperties() const = 0;
};

} // namespace Quillmoor::Fablegrove::Analytics
