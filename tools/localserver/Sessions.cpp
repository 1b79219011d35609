/*
 * Issues pairs of random tokens and finds their sessions by either one. Both maps share one
 * Session, which Open adds to the two together and Forget removes from the two together. An access
 * token past its time stays until its session is refreshed, closed or pruned, so PlayerOf can call
 * it expired rather than unknown. There is no lock here: the server's Dispatch calls PlayerOf
 * while holding _worldMutex.
 */
#include "tools/localserver/Sessions.h"

#include "tools/localserver/Random.h"

#include <vector>

namespace Fablegrove::LocalServer {

namespace {
// 256 bits each.
constexpr std::size_t TokenBytes = 32;
} // namespace

Sessions::Sessions(Clock::duration tokenLifetime, Clock::duration refreshLifetime)
    : _tokenLifetime(tokenLifetime), _refreshLifetime(refreshLifetime) {}

Sessions::Pair Sessions::Open(const std::string& playerId) {
    const auto now = Clock::now();
    // No timer clears old sessions; this call is what keeps the maps from growing with them.
    Prune(now);
    auto session = std::make_shared<Session>(
        Session{playerId, Pair{RandomHex(TokenBytes), RandomHex(TokenBytes)}, now + _tokenLifetime, now + _refreshLifetime});
    _byToken[session->pair.token] = session;
    _byRefreshToken[session->pair.refreshToken] = session;
    return session->pair;
}

std::optional<std::string> Sessions::PlayerOf(const std::optional<std::string>& bearer, std::string& reason) {
    if (!bearer) {
        reason = "no bearer token";
        return std::nullopt;
    }
    auto it = _byToken.find(*bearer);
    if (it == _byToken.end()) {
        reason = "unknown token";
        return std::nullopt;
    }
    if (Clock::now() >= it->second->tokenExpires) {
        reason = "expired token";
        return std::nullopt;
    }
    return it->second->playerId;
}

std::optional<Sessions::Pair> Sessions::Refresh(const std::optional<std::string>& bearer,
                                                const std::string& refreshToken, std::string& reason) {
    auto it = _byRefreshToken.find(refreshToken);
    if (it == _byRefreshToken.end()) {
        reason = "unknown refresh token";
        return std::nullopt;
    }
    // A copy of the pointer, because Forget erases both map entries and playerId is still needed
    // for Open.
    auto session = it->second;
    // A mismatch leaves the session in place, so the pair still works for whoever sends both
    // halves.
    if (!bearer || *bearer != session->pair.token) {
        reason = "the bearer token does not belong with the refresh token";
        return std::nullopt;
    }
    if (Clock::now() >= session->refreshExpires) {
        Forget(session);
        reason = "expired refresh token";
        return std::nullopt;
    }
    Forget(session);
    return Open(session->playerId);
}

void Sessions::Close(const std::string& playerId) {
    // Collected first, because Forget erases from _byToken and would invalidate the iterator of
    // the loop over it.
    std::vector<std::shared_ptr<Session>> closing;
    for (const auto& [token, session] : _byToken) {
        if (session->playerId == playerId) {
            closing.push_back(session);
        }
    }
    for (const auto& session : closing) {
        Forget(session);
    }
}

// The caller must hold its own shared_ptr: a reference to the one inside _byToken would dangle
// after the first erase.
void Sessions::Forget(const std::shared_ptr<Session>& session) {
    _byToken.erase(session->pair.token);
    _byRefreshToken.erase(session->pair.refreshToken);
}

void Sessions::Prune(Clock::time_point now) {
    std::vector<std::shared_ptr<Session>> expired;
    for (const auto& [token, session] : _byToken) {
        if (now >= session->refreshExpires) {
            expired.push_back(session);
        }
    }
    for (const auto& session : expired) {
        Forget(session);
    }
}

} // namespace Fablegrove::LocalServer
