#pragma once

#include "tools/localserver/Bag.h"
#include "tools/localserver/Board.h"
#include "tools/localserver/Books.h"
#include "tools/localserver/Http.h"
#include "tools/localserver/Json.h"
#include "tools/localserver/Ledger.h"
#include "tools/localserver/PlayerStore.h"
#include "tools/localserver/Sessions.h"
#include "tools/localserver/Time.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

struct Call;

// Everything the resources share. One request at a time reaches it (the server holds its lock around
// each call), so nothing here locks on its own.
struct World {
    World(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
          Sessions::Clock::duration tokenLifetime);

    // A data file of the assets folder ("server/balance.json").
    std::filesystem::path Asset(const std::string& relative) const { return assets / relative; }

    std::filesystem::path assets;
    PlayerStore players;
    Sessions sessions;
    BalanceRules balance;
    // The board configuration (board/merge_config.json) and the books (server/books.json).
    BoardConfig boardConfig;
    BookShelf books;
    // What the log-in reply carries beside the player id, the tokens and the seed: each resource group adds
    // its members (the balance its configuration and state, later ones the board, the books, ...).
    std::vector<std::function<void(Call&, Json& reply)>> logInParts;
};

// One request on its way through a resource.
struct Call {
    Call(const Request& request, World& world) : request(request), world(world) {}

    const Request& request;
    World& world;
    // The caller: set before the handler for a resource that needs a player (and by the log-in itself).
    // It points at a working copy, saved when the handler has returned a reply and left it changed, so a
    // request that fails half-way changes nothing.
    Player* player = nullptr;
    // When the request arrived; every time the reply carries.
    Millis now = UtcNow();

    // Makes a working copy of `stored` the caller.
    void Use(const Player& stored) {
        _working = stored;
        player = &*_working;
    }

    Ledger Balance() { return Ledger(player->Section("balance"), world.balance, now); }
    Bag Inventory() { return Bag(player->Section("inventory")); }

private:
    std::optional<Player> _working;
};

} // namespace Fablegrove::LocalServer
