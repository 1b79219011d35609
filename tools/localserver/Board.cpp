/*
 * Turns the JSON of a board configuration and of a board's cells into typed values, and answers
 * lookups on them. Load reads the item groups first and builds a chain of ids from each, then
 * reads the items, whose chain and grade come from those chains. The lookups for tiers, bubble
 * drops and merging then work from these stored indexes. Board holds one optional Item per cell in
 * row order, and its neighbour search derives rows from the width. Malformed input is thrown as
 * BadRequest, which Load rethrows as DataError with the file and the place in it.
 */
#include "tools/localserver/Board.h"

#include "tools/localserver/Files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace Fablegrove::LocalServer {

namespace {

// The order must match the numeric values of Modifier, because ParseModifier casts an index to
// Modifier and WireNameOf casts back.
constexpr std::array<const char*, 4> ModifierNames{"none", "locked", "bubble", "blocker"};

// Ignores case on one side only: `a` is lowered, `b` must already be lower case or it can never
// match.
bool SameText(const std::string& a, const char* b) {
    const std::string_view other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               // The cast matters because std::tolower is undefined for a negative char, which
               // non-ASCII bytes can be.
               return std::tolower(static_cast<unsigned char>(x)) == y;
           });
}

// Accepts a number, a name in any case, or the number as text: 2, "Bubble" and "2" all give the
// modifier at index 2. Anything else gives nullopt, and the caller decides whether that is an
// error.
std::optional<Modifier> ParseModifier(const Json& value) {
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 0 && number < static_cast<std::int64_t>(ModifierNames.size())) {
            return static_cast<Modifier>(number);
        }
        return std::nullopt;
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < ModifierNames.size(); ++i) {
        if (SameText(text, ModifierNames[i]) || text == std::to_string(i)) {
            return static_cast<Modifier>(i);
        }
    }
    return std::nullopt;
}

std::int32_t ToInt32(std::int64_t value, const std::string& what) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw BadRequest(what + " does not fit 32 bits");
    }
    return static_cast<std::int32_t>(value);
}

// A present price with an amount above 0; anything else prices nothing.
std::optional<Price> ReadPrice(const Json& object, const std::string& name) {
    const auto member = object.find(name);
    if (member == object.end() || member->is_null()) {
        return std::nullopt;
    }
    RequireObject(*member, "\"" + name + "\"");
    // The amount is checked before the currency, so an entry priced at 0 or less is accepted as no
    // price without its "type" being read.
    const auto value = IntegerOr(*member, "value", 0);
    if (value <= 0) {
        return std::nullopt;
    }
    return Price{RequireCurrency(*member, "type"), value};
}

// Absent and null both give nullptr, while a value of another kind throws. The pointer refers into
// `object` and must not outlive it.
const Json* ListMember(const Json& object, const std::string& name) {
    const auto member = object.find(name);
    if (member == object.end() || member->is_null()) {
        return nullptr;
    }
    if (!member->is_array()) {
        throw BadRequest("\"" + name + "\" must be a list");
    }
    return &*member;
}

// An empty list is kept as a present value with no variants, which is different from nullopt: in
// BubbleDrops it stops the search for a default.
std::optional<DropVariants> OptionalDropVariants(const Json& object, const std::string& name) {
    const Json* list = ListMember(object, name);
    if (!list) {
        return std::nullopt;
    }
    return ReadDropVariants(*list, "\"" + name + "\"");
}

// "item", "lootbox", "booster", "consumable" or "gamebonuslevel", from a name in any case or a number.
std::string ReadItemType(const Json& item) {
    static constexpr std::array<const char*, 5> Types{"item", "lootbox", "booster", "consumable", "gamebonuslevel"};
    const auto member = item.find("type");
    if (member == item.end() || member->is_null()) {
        return Types[0];
    }
    if (member->is_number_integer()) {
        const auto number = member->get<std::int64_t>();
        if (number >= 0 && number < static_cast<std::int64_t>(Types.size())) {
            return Types[static_cast<std::size_t>(number)];
        }
    } else if (member->is_string()) {
        for (const char* type : Types) {
            if (SameText(member->get_ref<const std::string&>(), type)) {
                return type;
            }
        }
    }
    // Reached by a number outside 0 to 4, an unknown name, and a value that is neither a number
    // nor text.
    throw BadRequest("\"type\" must be item, lootbox, booster, consumable or gameBonusLevel");
}

// The ids of one merge rule, as far as MergeSequence needs them. An empty recipe or a missing
// result ends the walk there.
struct RuleText {
    std::string recipe;
    std::optional<std::string> result;
};

// The chain through the group's first rule, as the client works it out.
std::vector<std::string> MergeSequence(const std::vector<std::optional<RuleText>>& rules) {
    std::vector<std::string> sequence;
    if (rules.empty() || !rules.front()) {
        return sequence;
    }
    const auto holds = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    // The recipe of the first rule that makes `id`, or the result of the first rule that takes it.
    const auto maker = [&rules](const std::string& id) -> std::optional<std::string> {
        for (const auto& rule : rules) {
            if (rule && rule->result == id) {
                return rule->recipe;
            }
        }
        return std::nullopt;
    };
    const auto next = [&rules](const std::string& id) -> std::optional<std::string> {
        for (const auto& rule : rules) {
            if (rule && rule->recipe == id) {
                return rule->result;
            }
        }
        return std::nullopt;
    };
    const RuleText& first = *rules.front();
    std::vector<std::string> before;
    // Rules may form a loop, so the walk stops at an id already collected. It also stops at the
    // first rule's result, which the forward walk has to place after the recipe.
    for (auto id = std::optional(first.recipe); id && !id->empty() && !holds(before, *id) && id != first.result;
         id = maker(*id)) {
        before.push_back(*id);
    }
    sequence.assign(before.rbegin(), before.rend());
    // Checking against the whole sequence ends a loop and keeps ids unique, so an id's position
    // can serve as its grade.
    for (auto id = first.result; id && !id->empty() && !holds(sequence, *id); id = next(*id)) {
        sequence.push_back(*id);
    }
    return sequence;
}

} // namespace

std::optional<Modifier> ModifierOf(const Json& value) { return ParseModifier(value); }

std::string ItemTypeOf(const Json& record) { return ReadItemType(record); }

const char* WireNameOf(Modifier modifier) {
    return ModifierNames[static_cast<std::size_t>(modifier)];
}

Item Item::Read(const Json& json, std::string_view what) {
    // Builds the error from `what`, the caller's name for the place being read, so a message can
    // point at a single cell or rule.
    const auto fail = [what](const char* problem) { return BadRequest(std::string(what) + problem); };
    if (!json.is_object()) {
        throw fail(" must be an item object");
    }
    Item item;
    const auto id = json.find("id");
    if (id == json.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
        throw fail(" needs an \"id\"");
    }
    item.id = id->get_ref<const std::string&>();
    if (const auto modifier = json.find("modifier"); modifier != json.end() && !modifier->is_null()) {
        const auto parsed = ParseModifier(*modifier);
        if (!parsed) {
            throw fail(": \"modifier\" must be none, locked, bubble or blocker");
        }
        item.modifier = *parsed;
    }
    if (const auto level = json.find("modifierLevel"); level != json.end() && !level->is_null()) {
        const auto value = IntegerOr(json, "modifierLevel", 0);
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            throw fail(": \"modifierLevel\" does not fit 32 bits");
        }
        item.level = static_cast<std::int32_t>(value);
    }
    return item;
}

// The modifier is named whenever a level is set, even if it is none: id "x" gives "x", "x
// (bubble)" or "x (none 2)".
std::string Item::Text() const {
    std::string text = id;
    if (modifier != Modifier::None || level != 0) {
        text += " (";
        text += WireNameOf(modifier);
        if (level != 0) {
            text += ' ';
            text += std::to_string(level);
        }
        text += ')';
    }
    return text;
}

DropVariants ReadDropVariants(const Json& json, const std::string& what) {
    if (!json.is_array()) {
        throw BadRequest(what + " must be a list");
    }
    DropVariants variants;
    variants.reserve(json.size());
    for (const auto& entry : json) {
        if (entry.is_null()) {
            // A null entry still takes a slot, so the variants keep the positions they have in the
            // JSON list.
            variants.emplace_back();
            continue;
        }
        RequireObject(entry, what + " entry");
        DropVariant variant;
        variant.weight = ToInt32(IntegerOr(entry, "weight", 0), what + ": \"weight\"");
        if (const auto drop = entry.find("dropState"); drop != entry.end() && !drop->is_null()) {
            variant.drop = Item::Read(*drop, what + ": \"dropState\"");
        }
        variants.push_back(std::move(variant));
    }
    return variants;
}

BoardConfig BoardConfig::Load(const std::filesystem::path& file) {
    BoardConfig boardConfig;
    boardConfig._document = ReadJsonFile(file);
    const auto& document = boardConfig._document;
    // Names the place being read, for the error message built in the catch below.
    std::string at = "the configuration";
    try {
        RequireObject(document, "the board configuration");
        const Json* items = ListMember(document, "items");
        const Json* groups = ListMember(document, "itemGroups");
        if (!items || !groups) {
            throw BadRequest("needs the lists \"items\" and \"itemGroups\"");
        }

        // Maps an item id to an index into _chains. It is filled from the groups and read when the
        // items are loaded.
        std::unordered_map<std::string, int> chainOf;
        for (const auto& group : *groups) {
            RequireObject(group, "an item group");
            at = "item group \"" + OptionalText(group, "id").value_or("") + "\"";
            const Json* rules = ListMember(group, "mergeRules");
            if (!rules) {
                throw BadRequest("needs \"mergeRules\"");
            }
            std::vector<std::optional<RuleText>> texts;
            std::vector<std::pair<std::string, MergeRule>> readRules;
            for (const auto& rule : *rules) {
                if (rule.is_null()) {
                    // A null rule keeps its place, since MergeSequence treats the rule at the
                    // front of the list specially.
                    texts.emplace_back();
                    continue;
                }
                RequireObject(rule, "a merge rule");
                RuleText text{OptionalText(rule, "recipe").value_or(""), std::nullopt};
                const auto result = rule.find("result");
                if (result != rule.end() && !result->is_null()) {
                    MergeRule read{Item::Read(*result, "a rule's \"result\""),
                                   OptionalDropVariants(rule, "extraDropVariants").value_or(DropVariants{})};
                    text.result = read.result.id;
                    // A rule without a recipe gets no lookup entry, but its text still goes into
                    // the chain walk.
                    if (!text.recipe.empty()) {
                        readRules.emplace_back(text.recipe, std::move(read));
                    }
                }
                texts.push_back(std::move(text));
            }
            for (auto& [recipe, rule] : readRules) {
                // try_emplace keeps the rule already stored, so for a recipe used twice the
                // earliest rule in file order wins, across groups too.
                boardConfig._rules.try_emplace(recipe, std::move(rule));
            }
            // Taken before the push_back below, so it is the index this chain is about to get.
            const int chain = static_cast<int>(boardConfig._chains.size());
            Chain read;
            read.id = OptionalText(group, "id").value_or("");
            read.sequence = MergeSequence(texts);
            for (const auto& id : read.sequence) {
                // An id found in several chains belongs to the earliest one.
                chainOf.try_emplace(id, chain);
            }
            if (const auto byId = group.find("bubbleDropVariants"); byId != group.end() && !byId->is_null()) {
                RequireObject(*byId, "\"bubbleDropVariants\"");
                for (const auto& [id, list] : byId->items()) {
                    read.bubbleDrops.emplace(id, ReadDropVariants(list, "\"bubbleDropVariants\""));
                }
            }
            read.defaultBubbleDrops = OptionalDropVariants(group, "defaultBubbleDropVariants");
            boardConfig._chains.push_back(std::move(read));
        }

        // Items have to come after all groups, because an item may belong to any chain.
        for (const auto& item : *items) {
            RequireObject(item, "an item");
            const auto id = RequireText(item, "id");
            at = "item \"" + id + "\"";
            Entry entry;
            entry.type = ReadItemType(item);
            entry.unlockPrice = ReadPrice(item, "unlockPrice");
            entry.sellPrice = ReadPrice(item, "sellPrice");
            entry.consumeValue = ReadPrice(item, "consumeValue");
            if (const auto chain = chainOf.find(id); chain != chainOf.end()) {
                entry.chain = chain->second;
                const auto& sequence = boardConfig._chains[static_cast<std::size_t>(chain->second)].sequence;
                // The grade is the position in the chain from 0: in a, b, c the item c has grade
                // 2. The find cannot miss, since chainOf holds only ids taken from that sequence.
                entry.grade = static_cast<std::int32_t>(std::find(sequence.begin(), sequence.end(), id) - sequence.begin());
            }
            // With a repeated id the first item stays.
            boardConfig._entries.try_emplace(id, std::move(entry));
        }
        // Drops rules whose result is not a configured item, which can be told only once all items
        // are read. The chain sequences are left as they are, so an id can still have a grade when
        // no rule leads to it.
        std::erase_if(boardConfig._rules, [&boardConfig](const auto& rule) {
            return !boardConfig._entries.contains(rule.second.result.id);
        });

        at = "the configuration";
        boardConfig._defaultBubbleDrops = OptionalDropVariants(document, "defaultBubbleDropVariants");
        if (const Json* prices = ListMember(document, "blockerUnlockPrice")) {
            for (const auto& price : *prices) {
                // The price is wrapped in an object because ReadPrice looks it up by name. An
                // entry that is not an object still adds an empty slot, so the position stays
                // equal to the level: after [null, price], level 1 has the price.
                boardConfig._blockerPrices.push_back(price.is_object() ? ReadPrice(Json{{"price", price}}, "price")
                                                                       : std::nullopt);
            }
        }
    } catch (const RequestError& e) {
        throw DataError(file.string() + ": " + at + ": " + e.what());
    }
    return boardConfig;
}

const BoardConfig::Entry* BoardConfig::Find(const std::string& id) const {
    const auto found = _entries.find(id);
    return found == _entries.end() ? nullptr : &found->second;
}

const BoardConfig::MergeRule* BoardConfig::RuleFor(const std::string& recipe) const {
    const auto found = _rules.find(recipe);
    return found == _rules.end() ? nullptr : &found->second;
}

// Grade 0 is the start of a chain and has nothing below it. In a chain a, b, c the entry of c
// gives b.
std::optional<std::string> BoardConfig::TierBelow(const Entry& entry) const {
    if (entry.chain < 0 || entry.grade < 1) {
        return std::nullopt;
    }
    return _chains[static_cast<std::size_t>(entry.chain)].sequence[static_cast<std::size_t>(entry.grade - 1)];
}

// Goes from the most specific list to the least: the item's own list in its chain, the chain's
// default, then the configuration's default. An item that is unknown or in no chain goes straight
// to the last. The pointer refers into this BoardConfig; nullptr means that no list applies.
const DropVariants* BoardConfig::BubbleDrops(const std::string& id) const {
    if (const auto* entry = Find(id); entry && entry->chain >= 0) {
        const Chain& chain = _chains[static_cast<std::size_t>(entry->chain)];
        if (const auto list = chain.bubbleDrops.find(id); list != chain.bubbleDrops.end()) {
            return &list->second;
        }
        if (chain.defaultBubbleDrops) {
            return &*chain.defaultBubbleDrops;
        }
    }
    return _defaultBubbleDrops ? &*_defaultBubbleDrops : nullptr;
}

std::optional<Price> BoardConfig::BlockerUnlockPrice(std::int32_t level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= _blockerPrices.size()) {
        return std::nullopt;
    }
    return _blockerPrices[static_cast<std::size_t>(level)];
}

// Asks only for chain membership and a modifier of none or locked. The last item of a chain passes
// too, so RuleFor must still be asked whether a merge has a result.
bool BoardConfig::IsMergeable(const Item& item) const {
    if (item.modifier != Modifier::None && item.modifier != Modifier::Locked) {
        return false;
    }
    const auto* entry = Find(item.id);
    return entry && entry->chain >= 0;
}

// Both values must already be above 0, as Read makes sure: the size becomes an unsigned cell count
// and AroundCells divides by the width. The cells start empty.
Board::Board(std::int32_t size, std::int32_t width) : _width(width), _cells(static_cast<std::size_t>(size)) {}

Board Board::Read(const Json& cells, std::int32_t size, std::int32_t width, const std::string& what) {
    if (size <= 0 || width <= 0) {
        throw BadRequest(what + ": a board needs a size and a width above 0");
    }
    Board board(size, width);
    if (cells.is_null()) {
        return board;
    }
    RequireObject(cells, what);
    for (const auto& [key, item] : cells.items()) {
        std::int64_t cell = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), cell);
        // The whole key must be a decimal number that fits 64 bits, so "3x" and an empty key are
        // refused, even when the value is null.
        if (error != std::errc() || end != key.data() + key.size()) {
            throw BadRequest(what + ": \"" + key + "\" is no cell index");
        }
        // An index off the board is skipped, not refused, and its item is not parsed. Checking in
        // 64 bits first makes the narrowing cast below exact.
        if (cell < 0 || cell >= size || item.is_null()) {
            continue;
        }
        board.Set(static_cast<std::int32_t>(cell), Item::Read(item, what + " cell " + key));
    }
    return board;
}

std::int32_t Board::FreeCount() const {
    return static_cast<std::int32_t>(std::count_if(_cells.begin(), _cells.end(), [](const auto& c) { return !c; }));
}

// Counts from 0 in cell order, and gives -1 when there are not that many free cells. With cell 0
// taken and cells 1 and 2 free, n = 1 gives 2.
std::int32_t Board::NthFree(std::int32_t n) const {
    for (std::int32_t cell = 0; cell < Size(); ++cell) {
        // The order of the test matters: n goes down only on a free cell.
        if (!At(cell) && n-- == 0) {
            return cell;
        }
    }
    return -1;
}

// Up to eight neighbours in ascending index order; `cell` must be on the board. A neighbour counts
// only if it shares the row of the cell directly above, beside or below, which stops wrapping at
// the edges. With width 7 and 21 cells, cell 7 gives 0, 1, 8, 14, 15: 6 and 13 are dropped as they
// lie in other rows.
std::vector<std::int32_t> Board::AroundCells(std::int32_t cell) const {
    const std::int32_t w = _width;
    const std::int32_t size = Size();
    const auto row = [w](std::int32_t i) { return i / w; };
    std::vector<std::int32_t> around;
    const std::int32_t above = cell - w;
    const std::int32_t below = cell + w;
    if (above >= 0) {
        // The check for 0 is needed besides the row check, because integer division rounds toward
        // zero and would put -1 in row 0 on a board wider than 1.
        if (above - 1 >= 0 && row(above - 1) == row(above)) {
            around.push_back(above - 1);
        }
        around.push_back(above);
        // No size check is needed, since above + 1 is at most `cell`.
        if (row(above + 1) == row(above)) {
            around.push_back(above + 1);
        }
    }
    if (cell - 1 >= 0 && row(cell - 1) == row(cell)) {
        around.push_back(cell - 1);
    }
    if (cell + 1 < size && row(cell + 1) == row(cell)) {
        around.push_back(cell + 1);
    }
    // Tested separately from `below`, because a short last row can contain below - 1 and not
    // `below` itself.
    if (below - 1 < size && row(below - 1) == row(below)) {
        around.push_back(below - 1);
    }
    if (below < size) {
        around.push_back(below);
    }
    if (below + 1 < size && row(below + 1) == row(below)) {
        around.push_back(below + 1);
    }
    return around;
}

// Reports only the lowest differing cell, and nullopt when the boards match. `here` and `there`
// are the words put after each side's value, as in "cell 3: x (locked) here, nothing there".
std::optional<std::string> Board::FirstDifference(const Board& other, const char* here, const char* there) const {
    const auto describe = [](const std::optional<Item>& item) { return item ? item->Text() : std::string("nothing"); };
    // Sizes are compared first so that the loop can use one index for both boards. Widths are not
    // compared.
    if (Size() != other.Size()) {
        return "a board of " + std::to_string(Size()) + " cells " + here + ", of " + std::to_string(other.Size()) +
               " " + there;
    }
    for (std::int32_t cell = 0; cell < Size(); ++cell) {
        if (At(cell) != other.At(cell)) {
            return "cell " + std::to_string(cell) + ": " + describe(At(cell)) + " " + here + ", " +
                   describe(other.At(cell)) + " " + there;
        }
    }
    return std::nullopt;
}

} // namespace Fablegrove::LocalServer
