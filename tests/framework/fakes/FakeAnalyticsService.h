/*
 * Stands in for the analytics service in tests. Each SendEvent appends the name and the properties
 * to `events`, which a test reads directly, or through Names() when only the order matters.
 * Context and Stats are handed out by reference for callers to fill, and are not merged into the
 * recorded events.
 */
#pragma once

#include "framework/analytics/IAnalyticsService.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Testing {

// Records the events a service sends, with the properties as given (not enriched).
class FakeAnalyticsService final : public Analytics::IAnalyticsService {
public:
    Analytics::AnalyticsProperties& Context() override { return _context; }
    Analytics::AnalyticsProperties& Stats() override { return _stats; }
    void SendEvent(const std::string& name, const Analytics::AnalyticsProperties* properties = nullptr) override {
        // The properties are copied, so the caller's object may die after the call. A null pointer
        // is recorded as an empty set and cannot be told from one later.
        events.emplace_back(name, properties ? *properties : Analytics::AnalyticsProperties{});
    }
    using Analytics::IAnalyticsService::SendEvent;

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, properties] : events) {
            names.push_back(name);
        }
        return names;
    }

    std::vector<std::pair<std::string, Analytics::AnalyticsProperties>> events;

private:
    Analytics::AnalyticsProperties _context;
    Analytics::AnalyticsProperties _stats;
};

} // namespace Quillmoor::Fablegrove::Testing
