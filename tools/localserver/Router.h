#pragma once

#include "tools/localserver/Http.h"

#include <functional>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

struct Call;
using Handler = std::function<Reply(Call&)>;

// Who may call a resource: anyone (the log-in and the token refresh), or a player with a valid access
// token (everything else).
enum class Access { Anyone, Player };

// Resources by method and path pattern. A pattern is the path relative to the server's root, its
// segments either literal or "{name}" for one segment of any text ("inventory/add-item/{id}").
class Router {
public:
    struct Route {
        std::string method;
        std::vector<std::string> pattern;
        Access access;
        Handler handler;
    };

    void Add(std::string method, const std::string& pattern, Access access, Handler handler);

    enum class Outcome { Found, NoResource, NoMethod };
    struct Match {
        Outcome outcome = Outcome::NoResource;
        const Route* route = nullptr;
        // For NoMethod: the methods the path has, for the Allow header.
        std::string allowed;
    };
    // Fills request.params from the matched route.
    Match Find(Request& request) const;

private:
    static bool Matches(const Route& route, const std::vector<std::string>& segments);

    std::vector<Route> _routes;
};

} // namespace Fablegrove::LocalServer
