#include "platform/json/JsonBinding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>

namespace Platform::Json {

namespace {

// Deeper documents are refused: nothing the game reads nests like that, and the library's copy and dump recurse.
constexpr int MaxDepth = 512;

void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) {
                throw JsonException("nesting deeper than " + std::to_string(MaxDepth) + " levels");
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

template <class T>
bool ParseWhole(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

// A numeric string as a JSON number, or null when the text is not a number.
JsonValue NumberFromText(std::string_view text) {
    std::int64_t signedValue = 0;
    if (ParseWhole(text, signedValue)) {
        return signedValue;
    }
    std::uint64_t unsignedValue = 0;
    if (ParseWhole(text, unsignedValue)) {
        return unsignedValue;
    }
    double floating = 0;
    if (ParseWhole(text, floating)) {
        return floating;
    }
    return nullptr;
}

[[noreturn]] void ThrowOutOfRange(const JsonValue& number, std::string_view typeName) {
    throw JsonException("value " + number.dump() + " is out of range for " + std::string(typeName));
}

// The integral value of a JSON number as signed (when it fits) and as unsigned (when it is not negative).
struct Integral {
    bool negative = false;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    bool fitsSigned = true;
};

Integral ReadIntegral(const JsonValue& json, std::string_view typeName) {
    Integral result;
    switch (json.type()) {
    case JsonValue::value_t::number_integer:
        result.signedValue = *json.get_ptr<const std::int64_t*>();
        result.negative = result.signedValue < 0;
        result.unsignedValue = static_cast<std::uint64_t>(result.signedValue);
        return result;
    case JsonValue::value_t::number_unsigned:
        result.unsignedValue = *json.get_ptr<const std::uint64_t*>();
        result.fitsSigned = result.unsignedValue <= static_cast<std::uint64_t>(INT64_MAX);
        result.signedValue = static_cast<std::int64_t>(result.unsignedValue);
        return result;
    case JsonValue::value_t::number_float: {
        const double value = *json.get_ptr<const double*>();
        if (!std::isfinite(value) || value != std::trunc(value)) {
            throw JsonException("expected an integer, got " + json.dump());
        }
        // 2^63 and 2^64 are exact doubles; the checks keep every cast below defined.
        if (value < -9223372036854775808.0 || value >= 18446744073709551616.0) {
            ThrowOutOfRange(json, typeName);
        }
        result.negative = value < 0;
        result.fitsSigned = value < 9223372036854775808.0;
        result.signedValue = result.fitsSigned ? static_cast<std::int64_t>(value) : 0;
        result.unsignedValue = result.negative ? 0 : static_cast<std::uint64_t>(value);
        return result;
    }
    case JsonValue::value_t::string: {
        const JsonValue number = NumberFromText(*json.get_ptr<const std::string*>());
        if (number.is_null()) {
            throw JsonException("expected a number, got string \"" + *json.get_ptr<const std::string*>() + "\"");
        }
        return ReadIntegral(number, typeName);
    }
    default:
        Detail::ThrowExpected("a number", json);
    }
}

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// "Game::Box<Game::Item>" -> "Box<Game::Item>": namespaces dropped outside template arguments only.
std::size_t LastTopLevelScope(std::string_view name) {
    int depth = 0;
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') {
            found = i;
        }
    }
    return found;
}

bool IsIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

} // namespace

JsonValue Parse(std::string_view text) {
    CheckDepth(text);
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::exception& error) {
        // Drop the library's "[json.exception.parse_error.101] " tag; the position and the reason stay.
        std::string_view message = error.what();
        if (const std::size_t tagEnd = message.find("] ");
            !message.empty() && message[0] == '[' && tagEnd != std::string_view::npos) {
            message.remove_prefix(tagEnd + 2);
        }
        throw JsonException(std::string(message));
    }
}

std::string Dump(const JsonValue& json) {
    return json.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

namespace Detail {

void ThrowExpected(std::string_view expected, const JsonValue& actual) {
    throw JsonException("expected " + std::string(expected) + ", got " + actual.type_name());
}

std::string MemberSegment(std::string_view name) {
    std::string segment;
    if (IsIdentifier(name)) {
        segment.reserve(name.size() + 1);
        segment += '.';
        segment += name;
        return segment;
    }
    segment = "['";
    for (const char c : name) {
        if (c == '\'' || c == '\\') {
            segment += '\\';
        }
        segment += c;
    }
    segment += "']";
    return segment;
}

std::string IndexSegment(std::size_t index) {
    std::string segment = "[";
    segment += std::to_string(index);
    segment += ']';
    return segment;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

JsonValue& AppendMember(Object& object, std::string_view key) {
    auto& entries = static_cast<Object::Container&>(object);
    entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
    return entries.back().second;
}

const Object::value_type* FindMember(const JsonValue& object, std::string_view name) noexcept {
    const Object* members = object.get_ptr<const Object*>();
    if (members == nullptr) {
        return nullptr;
    }
    for (const auto& member : *members) {
        if (member.first == name) {
            return &member;
        }
    }
    for (const auto& member : *members) {
        if (EqualsIgnoreCase(member.first, name)) {
            return &member;
        }
    }
    return nullptr;
}

bool ReadBool(const JsonValue& json) {
    if (json.is_boolean()) {
        return *json.get_ptr<const bool*>();
    }
    if (json.is_string()) {
        const std::string& text = *json.get_ptr<const std::string*>();
        if (EqualsIgnoreCase(text, "true")) {
            return true;
        }
        if (EqualsIgnoreCase(text, "false")) {
            return false;
        }
        throw JsonException("expected a boolean, got string \"" + text + "\"");
    }
    ThrowExpected("a boolean", json);
}

std::int64_t ReadSigned(const JsonValue& json, std::int64_t min, std::int64_t max, std::string_view typeName) {
    const Integral value = ReadIntegral(json, typeName);
    if (!value.fitsSigned || value.signedValue < min || value.signedValue > max) {
        ThrowOutOfRange(json.is_string() ? NumberFromText(*json.get_ptr<const std::string*>()) : json, typeName);
    }
    return value.signedValue;
}

std::uint64_t ReadUnsigned(const JsonValue& json, std::uint64_t max, std::string_view typeName) {
    const Integral value = ReadIntegral(json, typeName);
    if (value.negative || value.unsignedValue > max) {
        ThrowOutOfRange(json.is_string() ? NumberFromText(*json.get_ptr<const std::string*>()) : json, typeName);
    }
    return value.unsignedValue;
}

double ReadDouble(const JsonValue& json) {
    switch (json.type()) {
    case JsonValue::value_t::number_float:
        return *json.get_ptr<const double*>();
    case JsonValue::value_t::number_integer:
        return static_cast<double>(*json.get_ptr<const std::int64_t*>());
    case JsonValue::value_t::number_unsigned:
        return static_cast<double>(*json.get_ptr<const std::uint64_t*>());
    case JsonValue::value_t::string: {
        // Also takes "NaN" and "Infinity", the forms other writers use for what JSON cannot hold.
        const std::string& text = *json.get_ptr<const std::string*>();
        double value = 0;
        if (ParseWhole(text, value)) {
            return value;
        }
        throw JsonException("expected a number, got string \"" + text + "\"");
    }
    default:
        ThrowExpected("a number", json);
    }
}

float ReadFloat(const JsonValue& json) {
    const double value = ReadDouble(json);
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        ThrowOutOfRange(JsonValue(value), "float");
    }
    return static_cast<float>(value);
}

double ShortestFloat(float value) noexcept {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double result = 0;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

void ReadString(const JsonValue& json, std::string& value) {
    switch (json.type()) {
    case JsonValue::value_t::string:
        value = *json.get_ptr<const std::string*>();
        return;
    case JsonValue::value_t::null:
        return;
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float:
    case JsonValue::value_t::boolean:
        value = json.dump();
        return;
    default:
        ThrowExpected("a string", json);
    }
}

Core::DateTime ReadDateTime(const JsonValue& json) {
    if (!json.is_string()) {
        ThrowExpected("an ISO 8601 date string", json);
    }
    const std::string& text = *json.get_ptr<const std::string*>();
    Core::DateTime value;
    if (!Core::DateTime::TryParseIso(text, value)) {
        throw JsonException("\"" + text + "\" is not an ISO 8601 date");
    }
    return value;
}

Core::TimeSpan ReadTimeSpan(const JsonValue& json) {
    if (!json.is_string()) {
        ThrowExpected("a time span string", json);
    }
    const std::string& text = *json.get_ptr<const std::string*>();
    Core::TimeSpan value;
    if (!Core::TimeSpan::TryParse(text, value)) {
        throw JsonException("\"" + text + "\" is not a time span");
    }
    return value;
}

void WriteEnum(std::int64_t value, const EnumNames& names, JsonValue& out) {
    if (const std::string* name = names.CamelNameOf(value)) {
        out = *name;
    } else {
        out = value; // a value outside the declared members still round-trips
    }
}

std::int64_t ReadEnum(const JsonValue& json, const EnumNames& names) {
    std::int64_t value = 0;
    if (json.is_string()) {
        const std::string& text = *json.get_ptr<const std::string*>();
        if (names.TryParse(text, value)) {
            return value;
        }
        if (ParseWhole(std::string_view(text), value) && names.IsDefined(value)) {
            return value;
        }
        throw JsonException("unknown " + names.EnumName() + " name \"" + text + "\"");
    }
    if (json.is_number()) {
        const Integral number = ReadIntegral(json, names.EnumName());
        if (number.fitsSigned && names.IsDefined(number.signedValue)) {
            return number.signedValue;
        }
        throw JsonException("unknown " + names.EnumName() + " value " + json.dump());
    }
    ThrowExpected("a " + names.EnumName() + " name or number", json);
}

std::string EnumKey(std::int64_t value, const EnumNames& names) {
    const std::string* name = names.NameOf(value);
    return name ? *name : std::to_string(value);
}

std::int64_t ParseEnumKey(std::string_view key, const EnumNames& names) {
    std::int64_t value = 0;
    if (names.TryParse(key, value) || (ParseWhole(key, value) && names.IsDefined(value))) {
        return value;
    }
    throw JsonException("unknown " + names.EnumName() + " key \"" + std::string(key) + "\"");
}

std::int64_t ParseSignedKey(std::string_view key, std::int64_t min, std::int64_t max, std::string_view typeName) {
    std::int64_t value = 0;
    if (!ParseWhole(key, value)) {
        throw JsonException("key \"" + std::string(key) + "\" is not an integer");
    }
    if (value < min || value > max) {
        throw JsonException("key \"" + std::string(key) + "\" is out of range for " + std::string(typeName));
    }
    return value;
}

std::uint64_t ParseUnsignedKey(std::string_view key, std::uint64_t max, std::string_view typeName) {
    std::uint64_t value = 0;
    if (!ParseWhole(key, value)) {
        std::int64_t negative = 0;
        if (ParseWhole(key, negative)) {
            throw JsonException("key \"" + std::string(key) + "\" is out of range for " + std::string(typeName));
        }
        throw JsonException("key \"" + std::string(key) + "\" is not an integer");
    }
    if (value > max) {
        throw JsonException("key \"" + std::string(key) + "\" is out of range for " + std::string(typeName));
    }
    return value;
}

std::string TypeName(const std::type_info& type) {
    return Demangle(type.name());
}

std::string UnqualifiedTypeName(std::string_view qualifiedName) {
    const std::size_t scope = LastTopLevelScope(qualifiedName);
    return std::string(scope == std::string_view::npos ? qualifiedName : qualifiedName.substr(scope + 2));
}

std::vector<std::string> SplitTypeList(std::string_view list) {
    std::vector<std::string> names;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        if (i == list.size() || (list[i] == ',' && depth == 0)) {
            const std::string_view name = Trim(list.substr(start, i - start));
            if (!name.empty()) {
                names.push_back(UnqualifiedTypeName(name));
            }
            start = i + 1;
        } else if (list[i] == '<') {
            ++depth;
        } else if (list[i] == '>') {
            --depth;
        }
    }
    return names;
}

} // namespace Detail

} // namespace Platform::Json
