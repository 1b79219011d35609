#pragma once

// JSON for records, the light half: include this from record headers and from code that only calls
// Serialize/Deserialize. It keeps nlohmann/json.hpp out (only json_fwd.hpp comes in).
//
// How to use it
//   - Record headers include this file and declare FG_JSON_FIELDS inside each record, FG_JSON_ENUM after each
//     enum and FG_JSON_SUBTYPES after a polymorphic family (see JsonFields.h and EnumNames.h).
//   - The templates below are defined in JsonBinding.h, which pulls in the whole JSON library. Either include
//     JsonBinding.h where you call them, or put FG_JSON_INSTANTIATE(Full::Name::Of::Record) in one .cpp that
//     includes JsonBinding.h (at global scope, outside every namespace); callers that only include Json.h then
//     link against those instantiations.
//
// Writing: members in declaration order under camel-case names (explicit names verbatim); empty optionals,
// null shared_ptrs and null JsonValues left out; FG_FIELD_OMIT members left out at their omit value; enums as
// camel-case member names (as map keys: the name unchanged); integer map keys as decimal text; floats and
// doubles in their shortest form; DateTime as ISO 8601 and TimeSpan as "[-][d.]hh:mm:ss[.fffffff]"; invalid
// UTF-8 replaced by U+FFFD. A shared_ptr to a polymorphic base is written with its dynamic type's members.
//
// Reading: members matched by declared name exactly, else without regard to case; unknown members ignored;
// missing members keep what the target held. Enums by name in any case or by number. Integers from JSON
// integers, integral floats (5.0) or numeric strings, range-checked. A null empties an optional or a
// shared_ptr and leaves a string, vector or map as it was; a null anywhere else is an error. Every failure is a
// JsonException naming the path ("$.items[2].count: expected a number, got null"). A record's OnJsonRead() runs
// after the record is read; what it throws propagates unchanged.
//
// Supported members: bool, integers, float, double, std::string, enums with FG_JSON_ENUM, records,
// Core::DateTime, Core::TimeSpan, JsonValue (copied raw), std::optional, std::shared_ptr, std::vector, and
// std::map / std::unordered_map / Core::OrderedMap keyed by string, integer or enum. Other types can specialise
// JsonConverter.

#include "platform/json/CamelCase.h"
#include "platform/json/EnumNames.h"
#include "platform/json/JsonException.h"
#include "platform/json/JsonFields.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Json {

// Always the order-keeping document type; the sorting nlohmann::json would scramble member order.
using JsonValue = nlohmann::ordered_json;

// Specialise for a type the binding does not know:
//     template <> struct Platform::Json::JsonConverter<Vector2> {
//         static void Write(const Vector2& value, JsonValue& out);
//         static void Read(const JsonValue& in, Vector2& value); // throw JsonException on bad input
//     };
template <class T>
struct JsonConverter {};

template <class T>
JsonValue ToJson(const T& value);
// Reads into an existing value: members missing from `json` keep what `value` held.
template <class T>
void FromJson(const JsonValue& json, T& value);
// Compact text, no indentation.
template <class T>
std::string Serialize(const T& value);
// Reads into a value-initialised T.
template <class T>
T Deserialize(std::string_view text);

// Malformed text, or nesting deeper than 512 levels, is a JsonException.
JsonValue Parse(std::string_view text);
// Compact text; invalid UTF-8 in strings becomes U+FFFD.
std::string Dump(const JsonValue& json);

} // namespace Platform::Json

#define FG_JSON_INSTANTIATE_ONE(...)                                                                                   \
    template ::Platform::Json::JsonValue Platform::Json::ToJson<__VA_ARGS__>(const __VA_ARGS__&);                      \
    template void Platform::Json::FromJson<__VA_ARGS__>(const ::Platform::Json::JsonValue&, __VA_ARGS__&);             \
    template std::string Platform::Json::Serialize<__VA_ARGS__>(const __VA_ARGS__&);                                   \
    template __VA_ARGS__ Platform::Json::Deserialize<__VA_ARGS__>(std::string_view)

// Emits the four entry points for Type and for std::optional<Type>, so a record read or written as "maybe
// absent" (state files, optional replies) links in every build type, not just where the optimiser kept a copy.
#define FG_JSON_INSTANTIATE(Type)                                                                                      \
    FG_JSON_INSTANTIATE_ONE(Type);                                                                                     \
    FG_JSON_INSTANTIATE_ONE(std::optional<Type>)
