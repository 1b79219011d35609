/*
 * Pairs an event name with a read-only property set that can be shared between owners. Both
 * constructors leave a non-null pointer, so Properties can dereference it without a check.
 */
#pragma once

#include "framework/analytics/IAnalyticsEvent.h"

#include <memory>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Analytics {

class AnalyticsEvent final : public IAnalyticsEvent {
public:
    // A null pointer is replaced by an empty set.
    AnalyticsEvent(std::string name, std::shared_ptr<const AnalyticsProperties> properties)
        : _name(std::move(name)),
          _properties(properties ? std::move(properties) : std::make_shared<const AnalyticsProperties>()) {}
    AnalyticsEvent(std::string name, AnalyticsProperties properties)
        : AnalyticsEvent(std::move(name), std::make_shared<const AnalyticsProperties>(std::move(properties))) {}

    const std::string& Name() const override { return _name; }
    const AnalyticsProperties& Properties() const override { return *_properties; }
    // Shares ownership, so the properties can outlive the event; a reference from Properties alone
    // does not keep them alive.
    std::shared_ptr<const AnalyticsProperties> SharedProperties() const override { return _properties; }

private:
    std::string _name;
    std::shared_ptr<const AnalyticsProperties> _properties;
};

} // namespace Quillmoor::Fablegrove::Analytics
