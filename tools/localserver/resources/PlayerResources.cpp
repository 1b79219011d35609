// The player's account.
#include "tools/localserver/resources/Resources.h"

namespace Fablegrove::LocalServer {

namespace {

// DELETE "player/{id}": deletes the caller's own account (its state, its devices and its tokens) and
// answers {"status": "deleted"}. Another player's id is refused with 403.
Reply DeletePlayer(Call& call) {
    const auto& id = call.request.Param("id");
    if (id != call.player->id) {
        return Reply::Error(403, "a player may delete only their own account");
    }
    call.world.sessions.Close(id);
    call.world.players.Delete(id);
    call.player = nullptr;
    auto reply = Reply::Ok(Json{{"status", "deleted"}});
    reply.note = "player " + id + " deleted";
    return reply;
}

} // namespace

void AddPlayerResources(ResourceSetup& setup) {
    setup.router.Add("DELETE", "player/{id}", Access::Player, &DeletePlayer);
}

} // namespace Fablegrove::LocalServer
