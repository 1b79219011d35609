#pragma once

#include "tools/localserver/Bag.h"
#include "tools/localserver/Board.h"
#include "tools/localserver/Books.h"
#include "tools/localserver/Json.h"
#include "tools/localserver/Ledger.h"
#include "tools/localserver/Time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Fablegrove::LocalServer {

// What a batch of board operations may change, each part a working copy of the player's.
struct ReplayWorld {
    const BoardConfig& boardConfig;
    Board& board;
    Ledger& ledger;
    Bag& bag;
    PlayerBooks& books;
    // The player's "games" section, where game unlocks of quest rewards are kept.
    Json& games;
    Millis now;
    // The game a bonus-level use started, if one did.
    std::optional<std::string> startedGame{};
};

// The first operation whose replay went another way than the client's record says.
struct Divergence {
    std::size_t index = 0;
    std::int64_t id = 0;
    std::string type;
    std::string reason;

    // "operation 4 (id 12, merge): ..."
    std::string Text() const;
};

// Replays `scenario` (the client's list of operations, oldest first) on the world's board. Operation `id`
// draws from a fresh MT19937 seeded with `seed + id` (a 32-bit sum), exactly as the client's board drew:
// a draw from [min, max) is min + output % (max - min), and a weighted pick draws r from [0, the sum of
// the positive weights) and takes the first positive entry whose running sum is at least r. Each kind of
// operation is one entry of the rule table in Replay.cpp; a kind without an entry diverges. Where the
// record lists the items an operation left ("result", "affected"), each must be what the replay left on
// that cell. Stops at the first divergence; a malformed record is a BadRequest.
std::optional<Divergence> Replay(const Json& scenario, std::int32_t seed, ReplayWorld& world);
// The same replay, writing into each operation the items it leaves ("result", "affected") instead of
// checking them: how a tool makes batches that replay cleanly (the benchmark). A drop from the bag or the
// debug panel still needs its recorded item.
std::optional<Divergence> ReplayRecording(Json& scenario, std::int32_t seed, ReplayWorld& world);

} // namespace Fablegrove::LocalServer
