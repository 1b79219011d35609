#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Fablegrove::LocalServer {

// The token pairs handed out at the log-in and by the refresh. They live in memory only: a restarted
// server knows none, so the client's refresh fails and it logs in again. Tokens are random, never
// written anywhere, and only compared, never logged.
class Sessions {
public:
    using Clock = std::chrono::steady_clock;

    struct Pair {
        std::string token;
        std::string refreshToken;
    };

    Sessions(Clock::duration tokenLifetime, Clock::duration refreshLifetime);

    // A new pair for the player.
    Pair Open(const std::string& playerId);
    // The player of a valid access token. Otherwise none, and `reason` says why (without the token).
    std::optional<std::string> PlayerOf(const std::optional<std::string>& bearer, std::string& reason);
    // A new pair for the refresh token, which must be valid and belong with `bearer`, the access token it
    // was handed out with (expired or not). The old pair is void from now on, so a refresh token serves once.
    std::optional<Pair> Refresh(const std::optional<std::string>& bearer, const std::string& refreshToken,
                                std::string& reason);
    // Every pair of the player is void.
    void Close(const std::string& playerId);

private:
    struct Session {
        std::string playerId;
        Pair pair;
        Clock::time_point tokenExpires;
        Clock::time_point refreshExpires;
    };

    void Forget(const std::shared_ptr<Session>& session);
    // Drops sessions whose refresh token has expired too.
    void Prune(Clock::time_point now);

    Clock::duration _tokenLifetime;
    Clock::duration _refreshLifetime;
    std::unordered_map<std::string, std::shared_ptr<Session>> _byToken;
    std::unordered_map<std::string, std::shared_ptr<Session>> _byRefreshToken;
};

} // namespace Fablegrove::LocalServer
