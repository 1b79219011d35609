/*
 * Finds the handler registered for a method and a split path. Add stores the patterns in _routes,
 * and Find walks them in order of registration: the first route that fits both path and method
 * wins, so a literal pattern must be added before a parameter pattern that would also take its
 * path. A Match points into _routes, whose entries a later Add may move, so routes are added
 * before requests are served.
 */
#include "tools/localserver/Router.h"

#include <stdexcept>

namespace Fablegrove::LocalServer {

namespace {
// Empty segments are kept: "a/" gives "a" and "", just as the server splits a request path.
std::vector<std::string> Split(const std::string& pattern) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const auto slash = pattern.find('/', start);
        segments.push_back(pattern.substr(start, slash - start));
        if (slash == std::string::npos) {
            return segments;
        }
        start = slash + 1;
    }
}

bool IsParameter(const std::string& segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}
} // namespace

void Router::Add(std::string method, const std::string& pattern, Access access, Handler handler) {
    auto segments = Split(pattern);
    for (const auto& route : _routes) {
        if (route.method == method && route.pattern == segments) {
            throw std::logic_error("two resources for " + method + " " + pattern);
        }
    }
    _routes.push_back(Route{std::move(method), std::move(segments), access, std::move(handler)});
}

bool Router::Matches(const Route& route, const std::vector<std::string>& segments) {
    if (route.pattern.size() != segments.size()) {
        return false;
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!IsParameter(route.pattern[i]) && route.pattern[i] != segments[i]) {
            return false;
        }
    }
    return true;
}

Router::Match Router::Find(Request& request) const {
    Match match;
    for (const auto& route : _routes) {
        if (!Matches(route, request.segments)) {
            continue;
        }
        if (route.method != request.method) {
            // Holds only as long as no later route fits, since the same path may be registered
            // again with the right method.
            match.outcome = Outcome::NoMethod;
            match.allowed += match.allowed.empty() ? route.method : ", " + route.method;
            continue;
        }
        request.params.clear();
        for (std::size_t i = 0; i < route.pattern.size(); ++i) {
            if (IsParameter(route.pattern[i])) {
                const auto name = route.pattern[i].substr(1, route.pattern[i].size() - 2);
                // Matches lets "{id}" take an empty segment, so "inventory/add-item/" gets this
                // far and is told that it lacks its id (segment 3) instead of getting a 404.
                if (request.segments[i].empty()) {
                    std::string reason = "the path is missing its ";
                    reason += name;
                    reason += " (segment ";
                    reason += std::to_string(i + 1);
                    reason += ")";
                    throw BadRequest(reason);
                }
                request.params[name] = request.segments[i];
            }
        }
        return Match{Outcome::Found, &route, {}};
    }
    return match;
}

} // namespace Fablegrove::LocalServer
