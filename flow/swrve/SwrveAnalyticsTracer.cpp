/*
 * Checks for the action before the name, so an event that arrives before the service sets the
 * action or after it clears it is dropped, not queued.
 */
#include "flow/swrve/SwrveAnalyticsTracer.h"

namespace Quillmoor::Fablegrove::Swrve {

const std::set<std::string> SwrveAnalyticsTracer::AllowedEvents = {"AppLoaded"};

void SwrveAnalyticsTracer::SendEvent(const Analytics::IAnalyticsEvent& analyticsEvent) {
    if (!SendEventToSwrve || !AllowedEvents.contains(analyticsEvent.Name())) {
        return;
    }
    SwrvePayload payload;
    for (const auto& [key, value] : analyticsEvent.Properties()) {
        payload[key] = value.ToText();
    }
    SendEventToSwrve(analyticsEvent.Name(), payload);
}

} // namespace Quillmoor::Fablegrove::Swrve
