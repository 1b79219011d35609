#pragma once

#include "platform/core/OrderedMap.h"
#include "platform/json/Json.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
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
    AnalyticsValue(std::string_view value) : _value(std::string(value)) {}
    // Counts come as every integer type; all of them are sent as signed 64-bit.
    template <std::integral T>
    requires(!std::same_as<T, bool>) AnalyticsValue(T value) : _value(static_cast<std::int64_t>(value)) {}
    AnalyticsValue(float value) : _value(static_cast<double>(value)) {}
    AnalyticsValue(std::shared_ptr<const Json> value) : _value(std::move(value)) {}
    // An empty function is no value, so it can never be called by mistake.
    AnalyticsValue(AnalyticsValueFunction function) {
        if (function) {
            _value.emplace<AnalyticsValueFunction>(std::move(function));
        }
    }
    // Any callable giving a value, so that a statistic can be set as `stats["Energy"] = [this] { ... };`.
    template <class F>
    requires(!std::same_as<std::decay_t<F>, AnalyticsValueFunction> && !std::same_as<std::decay_t<F>, AnalyticsValue> &&
             std::is_invocable_r_v<AnalyticsValue, F&>) AnalyticsValue(F function)
        : AnalyticsValue(AnalyticsValueFunction(std::move(function))) {}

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
    // For sinks that take text values: a text as it is, nothing as "", anything else as its JSON.
    std::string ToText() const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<const Json>,
                 AnalyticsValueFunction>
        _value;
};

using AnalyticsProperties = Platform::Core::OrderedMap<std::string, AnalyticsValue>;

// The properties as one JSON object in their order; functions are evaluated, values without one are null.
AnalyticsValue::Json ToJson(const AnalyticsProperties& properties);

} // namespace Quillmoor::Fablegrove::Analytics

// Lets records and maps that hold analytics values go through the shared JSON writer and reader. Reading
// gives bool, int64 (or double beyond its range), double, text, or the raw JSON of lists and objects.
template <>
struct Platform::Json::JsonConverter<Quillmoor::Fablegrove::Analytics::AnalyticsValue> {
    static void Write(const Quillmoor::Fablegrove::Analytics::AnalyticsValue& value, JsonValue& out);
    static void Read(const JsonValue& in, Quillmoor::Fablegrove::Analytics::AnalyticsValue& value);
};
