/*
 * Rebuilds the stored message whenever a segment goes in front of the path: "[2]", then ".items",
 * gives "$.items[2]: " plus the reason.
 */
#include "platform/json/JsonException.h"

namespace Platform::Json {

JsonException::JsonException(std::string reason, std::string path)
    : std::runtime_error(reason), _reason(std::move(reason)), _path(std::move(path)) {
    Compose();
}

void JsonException::PrependPath(std::string_view segment) {
    _path.insert(0, segment);
    Compose();
}

void JsonException::Compose() {
    _message = "$" + _path + ": " + _reason;
}

} // namespace Platform::Json
