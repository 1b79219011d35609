/*
 * Writes JSON as text and reads checked members from JSON objects. A wrong member is thrown as a
 * BadRequest naming it, so callers need no checks of their own; null is treated as absent
 * throughout.
 */
#include "tools/localserver/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Fablegrove::LocalServer {

std::string ToText(const Json& json, int indent) {
    // The false leaves non-ASCII characters as they are instead of escaping them.
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Returns the argument itself, not a copy, so the result lives only as long as the body passed in.
const Json& RequireObject(const Json& body, const std::string& what) {
    if (!body.is_object()) {
        throw BadRequest(what + " must be a JSON object");
    }
    return body;
}

std::string RequireText(const Json& object, const std::string& name) {
    // A member of the wrong type is already refused in here; what is left to check is absent, null
    // or empty text.
    auto text = OptionalText(object, name);
    if (!text || text->empty()) {
        throw BadRequest("\"" + name + "\" is required and must be a non-empty text");
    }
    return *text;
}

std::optional<std::string> OptionalText(const Json& object, const std::string& name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw BadRequest("\"" + name + "\" must be a text");
    }
    return it->get<std::string>();
}

namespace {
std::optional<std::int64_t> AsInteger(const Json& value) {
    if (value.is_number_integer()) {
        // Read as signed, a larger unsigned value would turn negative.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(
                                                                            std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is the first double past the range.
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9.2233720368547758e18 &&
            number < 9.2233720368547758e18) {
            return static_cast<std::int64_t>(number);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t result = 0;
        // The whole text must be the number: "-5" passes, while "5.0", "+5" and " 5" do not.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return result;
        }
    }
    return std::nullopt;
}
} // namespace

std::int64_t RequireInteger(const Json& object, const std::string& name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        throw BadRequest("\"" + name + "\" is required and must be a whole number");
    }
    auto value = AsInteger(*it);
    if (!value) {
        throw BadRequest("\"" + name + "\" must be a whole number");
    }
    return *value;
}

std::int64_t IntegerOr(const Json& object, const std::string& name, std::int64_t fallback) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    // The fallback covers only absent and null; a value that is present but no whole number still
    // throws.
    return RequireInteger(object, name);
}

} // namespace Fablegrove::LocalServer
