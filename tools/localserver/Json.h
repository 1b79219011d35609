#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace Fablegrove::LocalServer {

// Members keep the order they were written in, so replies and data files read like the records they hold.
using Json = nlohmann::ordered_json;

// A request the server cannot act on: answered with `Status` and the reason.
class RequestError : public std::runtime_error {
public:
    RequestError(int status, const std::string& reason) : std::runtime_error(reason), _status(status) {}
    int Status() const { return _status; }

private:
    int _status;
};

// 400: the request is malformed; the reason says what is wrong with it.
class BadRequest : public RequestError {
public:
    explicit BadRequest(const std::string& reason) : RequestError(400, reason) {}
};

// A data file under the assets folder or the data folder that cannot be used; the message names the file.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text of a document; text that is not UTF-8 (an id taken from a path) is written with replacement
// characters instead of failing.
std::string ToText(const Json& json, int indent = -1);

// Members of a request body, checked. `name` is the member's JSON name; the errors name it.
const Json& RequireObject(const Json& body, const std::string& what);
std::string RequireText(const Json& object, const std::string& name);
// Absent or null: none. Present, it must be text.
std::optional<std::string> OptionalText(const Json& object, const std::string& name);
// A whole number (an integral number or integral text, as the client's reader accepts them).
std::int64_t RequireInteger(const Json& object, const std::string& name);
std::int64_t IntegerOr(const Json& object, const std::string& name, std::int64_t fallback);

} // namespace Fablegrove::LocalServer
