#pragma once

#include "tools/localserver/Json.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Fablegrove::LocalServer {

// One request as the resources see it.
struct Request {
    std::string method;
    // As sent, without the leading "/" and the query: "inventory/add-item/big%20bomb".
    std::string path;
    // The path's segments, each percent-decoded on its own, so an id holding "/" stays one segment.
    std::vector<std::string> segments;
    // The values of the route's {name} segments.
    std::map<std::string, std::string> params;
    std::string body;
    // The token of an "Authorization: Bearer <token>" header.
    std::optional<std::string> bearer;

    const std::string& Param(const std::string& name) const;
    // The body as JSON; a body that is not JSON is a BadRequest.
    Json JsonBody() const;
};

struct Reply {
    int status = 200;
    std::string body{};
    std::vector<std::pair<std::string, std::string>> headers{};
    // What the log line says after the status (why a request was refused); never a secret.
    std::string note{};

    static Reply Ok(const Json& json);
    // A refusal the client takes as an empty reply (already done, not enough currency): 200 with {}.
    static Reply Refused(std::string why);
    // An error status with {"error": reason}.
    static Reply Error(int status, const std::string& reason);
};

} // namespace Fablegrove::LocalServer
