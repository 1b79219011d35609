// The log-in and the token refresh: the two resources anyone may call.
#include "tools/localserver/resources/Resources.h"

#include <optional>
#include <string>

namespace Fablegrove::LocalServer {

namespace {

// POST "login", a LogInRequest: {"deviceId", "localPlayerId", "localDeviceId", "platformAdId", "platform",
// "swrveId", "version"}, only "deviceId" required. A device seen before gets its player back (found by
// "deviceId", else by "localDeviceId"); any other device gets a new player. "localPlayerId" finds no one:
// a player id is no secret, so naming one proves nothing.
Reply LogIn(Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the log-in request");
    const auto deviceId = RequireText(body, "deviceId");
    const auto localDeviceId = OptionalText(body, "localDeviceId");
    for (const char* name : {"localPlayerId", "platformAdId", "platform", "swrveId", "version"}) {
        OptionalText(body, name);
    }

    auto& players = call.world.players;
    Player* player = players.FindByDevice(deviceId);
    if (!player && localDeviceId && !localDeviceId->empty()) {
        player = players.FindByDevice(*localDeviceId);
    }
    if (!player) {
        player = &players.Create();
    }
    players.LinkDevice(deviceId, player->id);
    if (localDeviceId && !localDeviceId->empty()) {
        players.LinkDevice(*localDeviceId, player->id);
    }
    call.Use(*player);
    player = call.player;

    const auto tokens = call.world.sessions.Open(player->id);
    Json reply{{"playerId", player->id},
               {"token", tokens.token},
               {"seed", player->seed},
               {"refreshToken", tokens.refreshToken}};
    for (const auto& part : call.world.logInParts) {
        part(call, reply);
    }
    auto answer = Reply::Ok(reply);
    answer.note = "player " + player->id;
    return answer;
}

// POST "jwt/refresh", {"refreshToken"} with the access token it was handed out with as the bearer token
// (expired or not): a new pair {"token", "refreshToken"}; the old pair is void.
Reply Refresh(Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the refresh request");
    const auto refreshToken = RequireText(body, "refreshToken");
    std::string reason;
    const auto tokens = call.world.sessions.Refresh(call.request.bearer, refreshToken, reason);
    if (!tokens) {
        return Reply::Error(401, reason);
    }
    return Reply::Ok(Json{{"token", tokens->token}, {"refreshToken", tokens->refreshToken}});
}

} // namespace

void AddAuthResources(ResourceSetup& setup) {
    setup.router.Add("POST", "login", Access::Anyone, &LogIn);
    setup.router.Add("POST", "jwt/refresh", Access::Anyone, &Refresh);
}

} // namespace Fablegrove::LocalServer
