#pragma once

#include "framework/analytics/AnalyticsValue.h"

#include <set>
#include <string>

namespace Quillmoor::Fablegrove::Analytics {

// Builders of event properties.
class AnalyticsTools {
public:
    // A new map with every entry, in order, whose key is not in `toFilter`.
    static AnalyticsProperties FilterProperties(const AnalyticsProperties& properties,
                                                const std::set<std::string>& toFilter) {
        AnalyticsProperties filtered;
        for (const auto& [key, value] : properties) {
            if (!toFilter.contains(key)) {
                filtered[key] = value;
            }
        }
        return filtered;
    }
};

} // namespace Quillmoor::Fablegrove::Analytics
