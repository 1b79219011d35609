#pragma once

#include "framework/analytics/AnalyticsValue.h"

#include <string>

namespace Quillmoor::Fablegrove::Analytics {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // Entries that go into every event.
    virtual AnalyticsProperties& Context() = 0;
    // Live statistics; a property sent without a value takes the statistic of its key.
    virtual AnalyticsProperties& Stats() = 0;
    virtual void SendEvent(const std::string& name, const AnalyticsProperties* properties = nullptr) = 0;
    void SendEvent(const std::string& name, const AnalyticsProperties& properties) { SendEvent(name, &properties); }
};

} // namespace Quillmoor::Fablegrove::Analytics
