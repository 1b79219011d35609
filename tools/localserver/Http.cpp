/*
 * Gives resources access to a request's parameters and body, and builds the three common replies.
 */
#include "tools/localserver/Http.h"

namespace Fablegrove::LocalServer {

const std::string& Request::Param(const std::string& name) const {
    // Static because a reference is returned: an unknown name yields this empty text, which
    // outlives the call.
    static const std::string none;
    auto it = params.find(name);
    return it == params.end() ? none : it->second;
}

Json Request::JsonBody() const {
    if (body.empty()) {
        throw BadRequest("the request needs a JSON body");
    }
    try {
        // Any JSON passes, even null or a number; RequireObject narrows it.
        return Json::parse(body);
    } catch (const std::exception& e) {
        throw BadRequest(std::string("the body is not JSON: ") + e.what());
    }
}

Reply Reply::Ok(const Json& json) {
    return Reply{.body = ToText(json)};
}

Reply Reply::Refused(std::string why) {
    return Reply{.body = "{}", .note = "refused: " + why};
}

Reply Reply::Error(int status, const std::string& reason) {
    return Reply{.status = status, .body = ToText(Json{{"error", reason}}), .note = reason};
}

} // namespace Fablegrove::LocalServer
