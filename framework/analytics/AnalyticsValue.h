#pragma once

#include "platform/core/OrderedMap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>

namespace Quillmoor::Fablegrove::Analytics {

class AnalyticsValue;
using AnalyticsValueFunction = std::function<AnalyticsValue()>;

// One property value of an analytics event: nothing, a bool, an integer, a double, a text, a JSON value
// (lists and plain records), or a function that gives the value when the event is sent (live statistics).
class AnalyticsValue {
public:
    using Json = nlohmann::ordered_json;

    AnalyticsValue() = default;
    AnalyticsValue(std::nullptr_t) {}
    AnalyticsValue(bool value) : _value(value) {}
    AnalyticsValue(int value) : _value(static_cast<std::int64_t>(value)) {}
    AnalyticsValue(std::int64_t value) : _value(value) {}
    AnalyticsValue(double value) : _value(value) {}
    AnalyticsValue(std::string value) : _value(std::move(value)) {}
    AnalyticsValue(const char* value) : _value(std::string(value)) {}
    AnalyticsValue(std::shared_ptr<const Json> value) : _value(std::move(value)) {}
    AnalyticsValue(AnalyticsValueFunction function) : _value(std::move(function)) {}

    bool HasValue() const noexcept { return !std::holds_alternative<std::monostate>(_value); }
    bool IsFunction() const noexcept { return std::holds_alternative<AnalyticsValueFunction>(_value); }
    // The value itself, or what the function returns (a function returning a function is called once).
    AnalyticsValue Evaluate() const;

    const std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<const Json>,
                       AnalyticsValueFunction>&
    Raw() const noexcept {
        return _value;
    }

    // For logging and for sinks that send JSON; a function is evaluated, nothing is null.
    Json ToJson() const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<const Json>,
                 AnalyticsValueFunction>
        _value;
};

using AnalyticsProperties = Platform::Core::OrderedMap<std::string, AnalyticsValue>;

} // namespace Quillmoor::Fablegrove::Analytics
