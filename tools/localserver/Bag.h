#pragma once

#include "tools/localserver/Json.h"

#include <cstdint>
#include <string>

namespace Fablegrove::LocalServer {

// A player's bag of board items, kept in the player's "inventory" section as the client reads an
// InventoryState: {"items": [{"id": ..., "count": ...}]}. Empty for a new player.
class Bag {
public:
    explicit Bag(Json& section);

    // `count` more of the item: the first entry with that id grows, or a new entry is appended.
    void Add(const std::string& itemId, std::int32_t count);
    // One of the item out of the bag; false, changing nothing, when the bag holds none.
    bool TryTake(const std::string& itemId);
    void Clear();

    // {"items": [...]}.
    const Json& Wire() const { return _section; }

private:
    Json& _section;
};

} // namespace Fablegrove::LocalServer
