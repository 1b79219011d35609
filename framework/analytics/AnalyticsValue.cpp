/*
 * Converts property values to JSON or text and back. Evaluate calls a held function once and
 * passes other values through; ToJson builds on it, so ToText, the map version and the converter's
 * Write all read live functions at the moment of writing. Read yields plain values only: a
 * function that was written as 5 comes back as the integer 5. What a function throws passes
 * through to the caller.
 */
#include "framework/analytics/AnalyticsValue.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Quillmoor::Fablegrove::Analytics {

namespace {
// Merges several lambdas into one visitor with an overload per type, so std::visit fails to
// compile if an alternative of the variant is left unhandled.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
} // namespace

AnalyticsValue AnalyticsValue::Evaluate() const {
    if (const auto* function = std::get_if<AnalyticsValueFunction>(&_value)) {
        return (*function)();
    }
    return *this;
}

AnalyticsValue::Json AnalyticsValue::ToJson() const {
    // Evaluating first lets the visitor below deal with the function's result instead of the
    // function.
    const AnalyticsValue value = Evaluate();
    return std::visit(Overloaded{
                          [](std::monostate) { return Json(nullptr); },
                          [](bool v) { return Json(v); },
                          [](std::int64_t v) { return Json(v); },
                          [](double v) { return Json(v); },
                          [](const std::string& v) { return Json(v); },
                          [](const std::shared_ptr<const Json>& v) { return v ? *v : Json(nullptr); },
                          // Called once only: a function that gives another function has no value to write.
                          [](const AnalyticsValueFunction&) { return Json(nullptr); },
                      },
                      value.Raw());
}

std::string AnalyticsValue::ToText() const {
    const auto json = ToJson();
    // Dumping a text would add quotes and escapes, so it is returned directly. Other values use
    // their JSON form: true gives "true" and 5 gives "5".
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_null()) {
        return {};
    }
    return json.dump();
}

AnalyticsValue::Json ToJson(const AnalyticsProperties& properties) {
    AnalyticsValue::Json json = AnalyticsValue::Json::object();
    for (const auto& [key, value] : properties) {
        // The ordered JSON type keeps keys in insertion order, which carries the order of the map
        // over to the output.
        json[key] = value.ToJson();
    }
    return json;
}

} // namespace Quillmoor::Fablegrove::Analytics

namespace Platform::Json {

using Quillmoor::Fablegrove::Analytics::AnalyticsValue;

void JsonConverter<AnalyticsValue>::Write(const AnalyticsValue& value, JsonValue& out) {
    out = value.ToJson();
}

void JsonConverter<AnalyticsValue>::Read(const JsonValue& in, AnalyticsValue& value) {
    switch (in.type()) {
    case JsonValue::value_t::null:
    case JsonValue::value_t::discarded:
        value = AnalyticsValue();
        break;
    case JsonValue::value_t::boolean:
        value = in.get<bool>();
        break;
    case JsonValue::value_t::number_integer:
        value = in.get<std::int64_t>();
        break;
    // The parser reports non-negative integers as unsigned, so a plain 5 arrives here and becomes
    // a signed 5. A number above the signed maximum, such as 2^63, becomes a double and may lose
    // its low digits.
    case JsonValue::value_t::number_unsigned: {
        const auto number = in.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            value = static_cast<std::int64_t>(number);
        } else {
            value = static_cast<double>(number);
        }
        break;
    }
    case JsonValue::value_t::number_float:
        value = in.get<double>();
        break;
    case JsonValue::value_t::string:
        value = in.get<std::string>();
        break;
    default:
        // Lists and objects are kept as a shared immutable copy, so copying the value later does
        // not copy the JSON tree.
        value = std::make_shared<const JsonValue>(in);
        break;
    }
}

} // namespace Platform::Json
