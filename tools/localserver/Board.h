#pragma once

#include "tools/localserver/Currency.h"
#include "tools/localserver/Json.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Fablegrove::LocalServer {

// What holds an item in place: nothing, a lock, a bubble or a blocker (numbered as the client numbers them).
enum class Modifier { None = 0, Locked = 1, Bubble = 2, Blocker = 3 };

// "none", "locked", "bubble", "blocker".
const char* WireNameOf(Modifier modifier);
// A modifier from its name in any case or its number; none for anything else.
std::optional<Modifier> ModifierOf(const Json& value);
// The item type the record's member "type" names, as "item", "lootbox", "booster", "consumable" or
// "gamebonuslevel" ("item" without one); a BadRequest for one that names none.
std::string ItemTypeOf(const Json& record);

// An item on a cell as the board's rules see it: its id, its modifier and the modifier's level. Charges and
// timers run on the client's clock; the replay neither decides nor checks them.
struct Item {
    std::string id;
    Modifier modifier = Modifier::None;
    std::int32_t level = 0;

    friend bool operator==(const Item&, const Item&) = default;

    // {"id", "modifier" (a name in any case, or its number), "modifierLevel"}; other members are ignored. A
    // BadRequest naming `what` when the record breaks that form.
    static Item Read(const Json& json, std::string_view what);
    // "flower_2", "flower_2 (locked)", "bramble (blocker 1)".
    std::string Text() const;

    bool IsMovable() const { return modifier != Modifier::Locked && modifier != Modifier::Blocker; }
    bool IsLocked() const { return modifier != Modifier::None; }
};

// A price or a grant: a currency and an amount above 0.
struct Price {
    Currency currency = Currency::Energy;
    std::int64_t value = 0;
};

// One weighted choice of a drop: a weight (only positive ones take part) and what it drops, if anything.
struct DropVariant {
    std::int32_t weight = 0;
    std::optional<Item> drop;
};
using DropVariants = std::vector<DropVariant>;

// A list of {"weight", "dropState"}; BadRequest naming `what` for a broken one.
DropVariants ReadDropVariants(const Json& json, const std::string& what);

// The board configuration the client gets at its log-in (board/merge_config.json), read by the rules the
// client applies to it: the first of two entries for one id or one recipe wins, a rule without recipe or
// result, or whose result is no catalogue entry, is no rule, and an item belongs to the first chain whose
// merge sequence holds it. A chain's sequence runs from the first rule's recipe back through the rules
// that make it and on through the rules its result feeds, stopping at an id it already holds.
class BoardConfig {
public:
    struct Entry {
        std::string type;
        std::optional<Price> unlockPrice;
        std::optional<Price> sellPrice;
        std::optional<Price> consumeValue;
        // The chain the item belongs to, -1 for none, and the item's tier: its place in the chain's merge
        // sequence (-1 without a chain).
        int chain = -1;
        std::int32_t grade = -1;
    };
    struct MergeRule {
        Item result;
        DropVariants extraDrops;
    };

    // A DataError naming the file and the entry when it breaks the form.
    static BoardConfig Load(const std::filesystem::path& file);

    const Entry* Find(const std::string& id) const;
    const MergeRule* RuleFor(const std::string& recipe) const;
    // What a bubble of the id opens into: its chain's list for the id, else its chain's default, else the
    // configuration's default; null when none says.
    const DropVariants* BubbleDrops(const std::string& id) const;
    // The unlock price of a blocker at that level; none past the listed levels.
    std::optional<Price> BlockerUnlockPrice(std::int32_t level) const;
    // Merges onto its twin: plain or locked, and in a chain.
    bool IsMergeable(const Item& item) const;
    // The id of a chain (an entry's `chain`), and the id one tier below an entry's of that chain; none for
    // a first tier.
    const std::string& ChainId(int chain) const { return _chains[static_cast<std::size_t>(chain)].id; }
    std::optional<std::string> TierBelow(const Entry& entry) const;

    // The file's document, as the log-in hands it to the client.
    const Json& Document() const { return _document; }

private:
    struct Chain {
        std::string id;
        std::vector<std::string> sequence;
        std::map<std::string, DropVariants> bubbleDrops;
        std::optional<DropVariants> defaultBubbleDrops;
    };

    Json _document;
    std::unordered_map<std::string, Entry> _entries;
    std::unordered_map<std::string, MergeRule> _rules;
    std::vector<Chain> _chains;
    std::optional<DropVariants> _defaultBubbleDrops;
    std::vector<std::optional<Price>> _blockerPrices;
};

// A board of `Size()` cells, `Width()` to a row, numbered row by row from 0.
class Board {
public:
    Board(std::int32_t size, std::int32_t width);

    // A cell map as the client writes one: an object keyed by the decimal cell index. Entries past the board
    // and under negative keys hold no cell, as on the client. A BadRequest naming `what` for a broken one.
    static Board Read(const Json& cells, std::int32_t size, std::int32_t width, const std::string& what);

    std::int32_t Size() const { return static_cast<std::int32_t>(_cells.size()); }
    std::int32_t Width() const { return _width; }
    bool OnBoard(std::int32_t cell) const { return cell >= 0 && cell < Size(); }
    // The cell must be on the board.
    const std::optional<Item>& At(std::int32_t cell) const { return _cells[static_cast<std::size_t>(cell)]; }
    void Set(std::int32_t cell, std::optional<Item> item) { _cells[static_cast<std::size_t>(cell)] = std::move(item); }

    std::int32_t FreeCount() const;
    // The `n`th empty cell in ascending order; n must be below FreeCount().
    std::int32_t NthFree(std::int32_t n) const;
    // The up to eight neighbours of a cell, in the order the client lists them: the row above left to
    // right, left, right, the row below left to right.
    std::vector<std::int32_t> AroundCells(std::int32_t cell) const;

    // Where the two boards first differ, for the log ("cell 4: flower_2 here, flower_3 there"); none when
    // every cell holds the same item (id, modifier and level) or nothing on both.
    std::optional<std::string> FirstDifference(const Board& other, const char* here, const char* there) const;

private:
    std::int32_t _width;
    std::vector<std::optional<Item>> _cells;
};

} // namespace Fablegrove::LocalServer
