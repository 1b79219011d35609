#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform::Json {

// Every failure to read or write JSON: malformed text, a value of the wrong shape, an unknown enum name or
// subtype. The message names where it happened: "$.items[2].count: expected a number, got null".
class JsonException : public std::runtime_error {
public:
    // `path` is relative to the root ("" for the root itself, ".items[2]" below it).
    explicit JsonException(std::string reason, std::string path = {});

    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Reason() const noexcept { return _reason; }
    // "$" followed by the members and indices from the root, e.g. "$.items[2].count".
    std::string Path() const { return "$" + _path; }

    // Called while the exception unwinds through a container, so the path grows from the leaf upwards.
    void PrependPath(std::string_view segment);

private:
    void Compose();

    std::string _reason;
    std::string _path;
    std::string _message;
};

} // namespace Platform::Json
