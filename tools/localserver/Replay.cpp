#include "tools/localserver/Replay.h"

#include "tools/localserver/Mt19937.h"
#include "tools/localserver/Rewards.h"

#include <limits>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Fablegrove::LocalServer {

namespace {

// Thrown by a rule whose operation the board could not have done as recorded; says why.
class Diverged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::int32_t WrappingSum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The draws of one operation. The generator is made at the first draw, so an operation that draws nothing
// costs no seeding.
class Draws {
public:
    explicit Draws(std::int32_t seed) : _seed(static_cast<std::uint32_t>(seed)) {}

    std::int32_t Range(std::int32_t min, std::int32_t max) {
        if (!_generator) {
            _generator.emplace(_seed);
        }
        return min + static_cast<std::int32_t>(_generator->Next() % static_cast<std::uint32_t>(max - min));
    }

private:
    std::uint32_t _seed;
    std::optional<Mt19937> _generator;
};

// What a rule works on: the operation's payload, the world and the operation's draws.
struct Step {
    const Json& payload;
    ReplayWorld& world;
    Draws& draws;
    // The same payload, when the replay writes the records instead of checking them.
    Json* recording = nullptr;

    Board& board() const { return world.board; }
    const BoardConfig& boardConfig() const { return world.boardConfig; }
};

// The variants as the active book's field keeper weighs them at `place`, on the board as it stands now.
DropVariants Reweighed(const Step& step, KeeperPlace place, const DropVariants* variants,
                       const std::optional<Item>& source) {
    if (!variants) {
        return {};
    }
    const auto& keeper = step.world.books.ActiveData().keeper;
    if (keeper.Empty()) {
        return *variants;
    }
    const KeeperView view{step.boardConfig(), step.board(), step.world.books.Quests(), step.world.ledger};
    return keeper.Apply(place, *variants, source, view);
}

// The weighted pick the client makes: none, without a draw, when no weight is positive.
const DropVariant* Pick(const DropVariants* variants, Draws& draws) {
    if (!variants) {
        return nullptr;
    }
    std::int32_t total = 0;
    for (const auto& variant : *variants) {
        if (variant.weight > 0) {
            total = WrappingSum(total, variant.weight);
        }
    }
    if (total <= 0) {
        return nullptr;
    }
    const std::int32_t r = draws.Range(0, total);
    std::int32_t running = 0;
    for (const auto& variant : *variants) {
        if (variant.weight > 0) {
            running = WrappingSum(running, variant.weight);
            if (running >= r) {
                return &variant;
            }
        }
    }
    return nullptr;
}

std::string CellText(std::int32_t cell) {
    return "cell " + std::to_string(cell);
}

// The payload's cell `name`, which must be on the board.
std::int32_t CellOf(const Step& step, const char* name) {
    const auto cell = IntegerOr(step.payload, name, -1);
    if (cell < 0 || cell >= step.board().Size()) {
        throw Diverged(std::string("\"") + name + "\" " + std::to_string(cell) + " is not on the board");
    }
    return static_cast<std::int32_t>(cell);
}

const Item& ItemOn(const Board& board, std::int32_t cell) {
    const auto& item = board.At(cell);
    if (!item) {
        throw Diverged(CellText(cell) + " is empty");
    }
    return *item;
}

// The recorded list `name`; null when the record has none.
const Json* Recorded(const Json& payload, const char* name) {
    const auto list = payload.find(name);
    if (list == payload.end() || list->is_null()) {
        return nullptr;
    }
    if (!list->is_array()) {
        throw BadRequest(std::string("\"") + name + "\" must be a list");
    }
    return &*list;
}

// The recorded entry must name `cell` and `item` (its level too when `withLevel`).
void ExpectEntry(const Json& entry, const char* name, std::size_t index, std::int32_t cell, const Item& item,
                 bool withLevel) {
    // Written only for a divergence: the replay of a batch that goes through builds no text.
    const auto what = [name, index] { return std::string("\"") + name + "\" entry " + std::to_string(index); };
    const auto recorded = Item::Read(entry, name);
    const auto position = IntegerOr(entry, "position", -1);
    if (position != cell) {
        throw Diverged(what() + " is cell " + std::to_string(position) + ", the replay's is " + CellText(cell));
    }
    const bool same =
        recorded.id == item.id && recorded.modifier == item.modifier && (!withLevel || recorded.level == item.level);
    if (!same) {
        throw Diverged(what() + " says " + recorded.Text() + " on " + CellText(cell) + ", the replay has " +
                       item.Text());
    }
}

Json EntryOf(const Item& item, std::int32_t cell) {
    return Json{
        {"id", item.id}, {"modifier", WireNameOf(item.modifier)}, {"modifierLevel", item.level}, {"position", cell}};
}

// The recorded list `name` must hold exactly what the replay left on `cells`, in that order. An absent
// list counts as empty.
void ExpectLeft(const Step& step, const char* name, const std::vector<std::int32_t>& cells) {
    if (step.recording) {
        auto& list = (*step.recording)[name] = Json::array();
        for (const auto cell : cells) {
            list.push_back(EntryOf(*step.board().At(cell), cell));
        }
        return;
    }
    const Json* recorded = Recorded(step.payload, name);
    const std::size_t count = recorded ? recorded->size() : 0;
    for (std::size_t i = 0; i < count && i < cells.size(); ++i) {
        ExpectEntry((*recorded)[i], name, i, cells[i], *step.board().At(cells[i]), true);
    }
    if (count != cells.size()) {
        throw Diverged(std::string("\"") + name + "\" lists " + std::to_string(count) + " items, the replay left " +
                       std::to_string(cells.size()));
    }
}

// A record made from the item that was taken off `cell` ("sell", "use"): its id and modifier.
void ExpectTaken(const Step& step, std::int32_t cell, const Item& taken) {
    if (step.recording) {
        (*step.recording)["result"] = Json::array({EntryOf(Item{taken.id, taken.modifier, 0}, cell)});
        return;
    }
    const Json* recorded = Recorded(step.payload, "result");
    if (!recorded || recorded->size() != 1) {
        throw Diverged("\"result\" must name the one item taken");
    }
    ExpectEntry(recorded->front(), "result", 0, cell, taken, false);
}

const BoardConfig::Entry& EntryOf(const Step& step, const Item& item) {
    const auto* entry = step.boardConfig().Find(item.id);
    if (!entry) {
        throw Diverged(item.id + " is not in the board configuration");
    }
    return *entry;
}

// The item on `cell` is taken off the board for `grant` (when it has one), as the record says.
void TakeFor(Step& step, std::int32_t cell, const Item& taken, const std::optional<Price>& grant) {
    ExpectTaken(step, cell, taken);
    step.board().Set(cell, std::nullopt);
    if (grant) {
        step.world.ledger.Grant(grant->currency, grant->value);
    }
}

void Spend(Step& step, const Price& price, const std::string& what) {
    if (!step.world.ledger.TrySpend(price.currency, price.value)) {
        throw Diverged(std::string("not enough ") + NameOf(price.currency) + " for " + what);
    }
}

// "merge": the item on "from" merged into its twin on "to"; blockers around the target lose a level; one
// draw picks a free cell and, when the rule has extra drops, a second picks the extra drop for it.
void ReplayMerge(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const auto to = CellOf(step, "to");
    const auto& dragged = board.At(from);
    const auto& target = board.At(to);
    const BoardConfig::MergeRule* rule = nullptr;
    if (from != to && dragged && target && dragged->IsMovable() && step.boardConfig().IsMergeable(*dragged) &&
        step.boardConfig().IsMergeable(*target) && dragged->id == target->id) {
        rule = step.boardConfig().RuleFor(dragged->id);
    }
    if (!rule) {
        const auto describe = [](const std::optional<Item>& item) { return item ? item->Text() : "nothing"; };
        throw Diverged(describe(dragged) + " on " + CellText(from) + " does not merge with " + describe(target) +
                       " on " + CellText(to));
    }
    const Item merged = *dragged;
    board.Set(from, std::nullopt);
    board.Set(to, rule->result);

    std::vector<std::int32_t> activated;
    for (const auto cell : board.AroundCells(to)) {
        const auto& neighbour = board.At(cell);
        if (!neighbour || neighbour->modifier != Modifier::Blocker) {
            continue;
        }
        Item lowered = *neighbour;
        if (--lowered.level < 0) {
            lowered = Item{lowered.id, Modifier::None, 0};
        }
        board.Set(cell, std::move(lowered));
        activated.push_back(cell);
    }

    std::vector<std::int32_t> left{to};
    const auto cell = board.NthFree(step.draws.Range(0, board.FreeCount()));
    const auto extraDrops = Reweighed(step, KeeperPlace::MergeExtraDrop, &rule->extraDrops, merged);
    if (const auto* variant = Pick(&extraDrops, step.draws); variant && variant->drop) {
        board.Set(cell, *variant->drop);
        left.push_back(cell);
    }
    ExpectLeft(step, "result", left);
    ExpectLeft(step, "affected", activated);
}

// "move": the item on "from" goes to "to", and what was there (if anything) to "from".
void ReplayMove(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const auto to = CellOf(step, "to");
    const auto& moved = ItemOn(board, from);
    if (from == to || !moved.IsMovable() || (board.At(to) && !board.At(to)->IsMovable())) {
        throw Diverged(moved.Text() + " cannot move from " + CellText(from) + " to " + CellText(to));
    }
    auto displaced = board.At(to);
    board.Set(to, moved);
    board.Set(from, std::move(displaced));
}

// "sell": the item on "from" goes for its sell price.
void ReplaySell(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const Item sold = ItemOn(board, from);
    TakeFor(step, from, sold, EntryOf(step, sold).sellPrice);
}

// "unlock": the locked item, bubble or blocker on "from" becomes plain for its unlock price (a blocker's
// by its level).
void ReplayUnlock(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const Item locked = ItemOn(board, from);
    if (!locked.IsLocked()) {
        throw Diverged(locked.Text() + " on " + CellText(from) + " is not locked");
    }
    const auto price = locked.modifier == Modifier::Blocker ? step.boardConfig().BlockerUnlockPrice(locked.level)
                                                            : EntryOf(step, locked).unlockPrice;
    if (!price) {
        throw Diverged(locked.Text() + " has no unlock price");
    }
    Spend(step, *price, "unlocking " + locked.Text());
    board.Set(from, Item{locked.id, Modifier::None, locked.level});
    ExpectLeft(step, "result", {from});
}

// "use": with "itemId", the bonus-level item on "from" starts its game; without, the consumable on "from"
// is used up for its value.
void ReplayUse(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const Item used = ItemOn(board, from);
    const auto& entry = EntryOf(step, used);
    if (used.IsLocked()) {
        throw Diverged(used.Text() + " on " + CellText(from) + " is locked");
    }
    if (const auto gameId = OptionalText(step.payload, "itemId")) {
        if (entry.type != "gamebonuslevel" || used.id != *gameId) {
            throw Diverged(used.Text() + " on " + CellText(from) + " is no bonus level of " + *gameId);
        }
        board.Set(from, std::nullopt);
        step.world.startedGame = *gameId;
        return;
    }
    if (entry.type != "consumable") {
        throw Diverged(used.Text() + " on " + CellText(from) + " is not used up on the board");
    }
    TakeFor(step, from, used, entry.consumeValue);
}

// "activate": the bubble on "from" opens into a weighted pick of its bubble drops (one draw), or into
// nothing.
void ReplayActivate(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const Item bubble = ItemOn(board, from);
    if (bubble.modifier != Modifier::Bubble) {
        throw Diverged(bubble.Text() + " on " + CellText(from) + " is no bubble");
    }
    const auto drops = Reweighed(step, KeeperPlace::BubbleActivate, step.boardConfig().BubbleDrops(bubble.id), bubble);
    const auto* variant = Pick(&drops, step.draws);
    board.Set(from, variant ? variant->drop : std::nullopt);
    if (const Json* recorded = Recorded(step.payload, "result")) {
        if (recorded->size() > 1) {
            throw Diverged("a bubble opens into one item; the record lists " + std::to_string(recorded->size()));
        }
        ExpectLeft(step, "result", {from});
    }
}

// "drop": an item placed on a free cell. From the drop machine (no "source") for its energy price: one
// draw picks among the active book's drop variants, a second the free cell. From the bag ("source" 1) one
// of that item leaves the bag for the recorded cell; from the debug panel ("source" 2) the recorded item
// is placed as it is.
void ReplayDrop(Step& step) {
    auto& board = step.board();
    const auto source = IntegerOr(step.payload, "source", 0);
    const Json* recorded = Recorded(step.payload, "result");
    if ((!recorded || recorded->size() != 1) && !(step.recording && source == 0)) {
        throw Diverged("\"result\" must name the one item dropped");
    }
    if (source == 0) {
        const auto& book = step.world.books.ActiveData();
        if (book.energyPrice < 1) {
            throw Diverged("the drop machine of book " + book.id + " is off");
        }
        if (board.FreeCount() == 0) {
            throw Diverged("the board is full");
        }
        Spend(step, Price{Currency::Energy, book.energyPrice}, "the drop machine");
        const auto variants = Reweighed(step, KeeperPlace::DropMachine, &book.dropVariants, std::nullopt);
        const auto* variant = Pick(&variants, step.draws);
        if (!variant || !variant->drop) {
            throw Diverged("the drop machine picks nothing");
        }
        const auto cell = board.NthFree(step.draws.Range(0, board.FreeCount()));
        board.Set(cell, *variant->drop);
        ExpectLeft(step, "result", {cell});
        return;
    }
    if (source != 1 && source != 2) {
        throw Diverged("no drop source " + std::to_string(source));
    }
    const auto dropped = Item::Read(recorded->front(), "\"result\"");
    const auto position = IntegerOr(recorded->front(), "position", -1);
    if (position < 0 || position >= board.Size() || board.At(static_cast<std::int32_t>(position))) {
        throw Diverged("the item dropped on cell " + std::to_string(position) + " needs a free cell of the board");
    }
    const auto cell = static_cast<std::int32_t>(position);
    EntryOf(step, dropped);
    if (source == 1) {
        if (!step.world.bag.TryTake(dropped.id)) {
            throw Diverged("the bag holds no " + dropped.id);
        }
        board.Set(cell, Item{dropped.id, Modifier::None, 0});
    } else {
        board.Set(cell, dropped);
    }
    ExpectLeft(step, "result", {cell});
}

// The cells a purifier looks at around its target, as column and row steps (a row step of 1 is the next
// row down), in the order it purifies them.
struct Offset {
    std::int32_t dx;
    std::int32_t dy;
};
const std::vector<Offset>* PurifierOffsets(const std::string& id) {
    static const std::vector<Offset> purifier0{{0, 0}};
    static const std::vector<Offset> purifier1{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static const std::vector<Offset> purifier2{{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0},
                                               {0, 1},   {1, -1},  {1, 0},  {1, 1}};
    return id == "purifier0" ? &purifier0 : id == "purifier1" ? &purifier1 : id == "purifier2" ? &purifier2 : nullptr;
}

// "apply": the booster on "from" acts on "to". The multiplier puts a copy of the plain item on "to" in its
// own place; the separator splits the plain item on "to" (above the first tier of its chain) into two of
// the tier below, on "to" and "from"; a purifier unlocks the locked items and lowers the blockers (plain
// below level 0) in its area around "to" (which may be empty), which "affected" lists, and is used up. A
// booster that would refuse was never recorded.
void ReplayApply(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const auto to = CellOf(step, "to");
    const Item booster = ItemOn(board, from);
    if (from == to || booster.modifier != Modifier::None || EntryOf(step, booster).type != "booster") {
        throw Diverged(booster.Text() + " on " + CellText(from) + " is no booster to apply");
    }
    const auto& target = board.At(to);
    const auto* targetEntry = target ? step.boardConfig().Find(target->id) : nullptr;
    const bool plainItem = target && target->modifier == Modifier::None && targetEntry && targetEntry->type == "item";
    const auto refuse = [&] {
        return Diverged(booster.id + " on " + CellText(from) + " does nothing to " +
                        (target ? target->Text() : std::string("nothing")) + " on " + CellText(to));
    };
    if (booster.id == "multiplier") {
        if (!plainItem) {
            throw refuse();
        }
        board.Set(from, *target);
        ExpectLeft(step, "affected", {});
        return;
    }
    if (booster.id == "separator") {
        const auto lower = plainItem ? step.boardConfig().TierBelow(*targetEntry) : std::nullopt;
        if (!lower || !step.boardConfig().Find(*lower)) {
            throw refuse();
        }
        board.Set(to, Item{*lower, Modifier::None, 0});
        board.Set(from, Item{*lower, Modifier::None, 0});
        ExpectLeft(step, "affected", {});
        return;
    }
    const auto* offsets = PurifierOffsets(booster.id);
    if (!offsets) {
        throw Diverged("no booster " + booster.id);
    }
    const auto width = board.Width();
    const auto height = board.Size() / width;
    std::vector<std::int32_t> purified;
    for (const auto& [dx, dy] : *offsets) {
        const auto x = to % width + dx;
        const auto y = to / width + dy;
        if (x < 0 || x >= width || y < 0 || y >= height) {
            continue;
        }
        const auto cell = y * width + x;
        const auto& item = board.At(cell);
        const auto* entry = item ? step.boardConfig().Find(item->id) : nullptr;
        if (!item || !entry || entry->type != "item" ||
            (item->modifier != Modifier::Locked && item->modifier != Modifier::Blocker)) {
            continue;
        }
        Item purifiedItem = *item;
        if (item->modifier == Modifier::Locked) {
            purifiedItem.modifier = Modifier::None;
        } else if (purifiedItem.level < 1) {
            purifiedItem = Item{item->id, Modifier::None, 0};
        } else {
            --purifiedItem.level;
        }
        board.Set(cell, std::move(purifiedItem));
        purified.push_back(cell);
    }
    if (purified.empty()) {
        throw refuse();
    }
    board.Set(from, std::nullopt);
    ExpectLeft(step, "affected", purified);
}

// "fillTarget": the plain item on "from" goes to an open goal of quest "questId" for "goalItemId". A quest
// whose goals are all met pays its reward, adds its positive "parentProgress" to the book and leaves the
// quest list.
void ReplayFillTarget(Step& step) {
    auto& board = step.board();
    const auto from = CellOf(step, "from");
    const auto goalItemId = OptionalText(step.payload, "goalItemId").value_or("");
    const auto questId = IntegerOr(step.payload, "questId", 0);
    const Item delivered = ItemOn(board, from);
    if (delivered.modifier != Modifier::None || delivered.id != goalItemId) {
        throw Diverged(delivered.Text() + " on " + CellText(from) + " is no plain " + goalItemId);
    }
    auto& quests = step.world.books.Quests();
    if (!quests.is_array()) {
        quests = Json::array();
    }
    auto quest = quests.begin();
    while (quest != quests.end() && IntegerOr(*quest, "id", 0) != questId) {
        ++quest;
    }
    if (quest == quests.end()) {
        throw Diverged("the active book has no quest " + std::to_string(questId));
    }
    auto& goals = (*quest)["goals"];
    if (!goals.is_array()) {
        goals = Json::array();
    }
    bool delivering = false;
    bool completed = true;
    for (auto& goal : goals) {
        const auto progress = IntegerOr(goal, "progress", 0);
        const auto count = IntegerOr(goal, "count", 0);
        if (!delivering && goal.value("id", std::string()) == goalItemId && progress < count) {
            goal["progress"] = progress + 1;
            delivering = true;
        }
        completed = completed && IntegerOr(goal, "progress", 0) >= count;
    }
    if (!delivering) {
        throw Diverged("quest " + std::to_string(questId) + " wants no more " + goalItemId);
    }
    board.Set(from, std::nullopt);
    if (!completed) {
        return;
    }
    if (const auto reward = quest->find("reward"); reward != quest->end() && !reward->is_null()) {
        Reward::Read(*reward).GrantTo(step.world.ledger, step.world.bag, step.world.games, step.world.now);
    }
    const auto parentProgress = IntegerOr(*quest, "parentProgress", 0);
    if (parentProgress > 0) {
        step.world.books.AddProgress(static_cast<std::int32_t>(
            std::min<std::int64_t>(parentProgress, std::numeric_limits<std::int32_t>::max())));
    }
    quests.erase(quest);
}

using Rule = void (*)(Step&);

// One entry per kind of board operation; a kind without one diverges.
const std::unordered_map<std::string_view, Rule>& Rules() {
    static const std::unordered_map<std::string_view, Rule> rules{
        {"merge", &ReplayMerge}, {"move", &ReplayMove},
        {"sell", &ReplaySell},   {"unlock", &ReplayUnlock},
        {"use", &ReplayUse},     {"activate", &ReplayActivate},
        {"drop", &ReplayDrop},   {"fillTarget", &ReplayFillTarget},
        {"apply", &ReplayApply},
    };
    return rules;
}

} // namespace

std::string Divergence::Text() const {
    return "operation " + std::to_string(index + 1) + " (id " + std::to_string(id) + ", " + type + "): " + reason;
}

// Both replays: `recording` is the scenario itself when the records are written.
static std::optional<Divergence> ReplayOperations(const Json& scenario, std::int32_t seed, ReplayWorld& world,
                                                  Json* recording) {
    if (!scenario.is_array()) {
        throw BadRequest("\"scenario\" must be a list");
    }
    static const Json noPayload = Json::object();
    std::optional<std::int64_t> previous;
    for (std::size_t i = 0; i < scenario.size(); ++i) {
        const Json& operation = RequireObject(scenario[i], "an operation");
        const auto id = RequireInteger(operation, "id");
        const auto type = RequireText(operation, "type");
        const auto payload = operation.find("payload");
        const Json& body = payload == operation.end() || payload->is_null() ? noPayload : *payload;
        RequireObject(body, "an operation's \"payload\"");
        try {
            if (id < 1 || id > std::numeric_limits<std::int32_t>::max()) {
                throw Diverged("no operation has that id");
            }
            if (previous && id != *previous + 1) {
                throw Diverged("follows id " + std::to_string(*previous) + "; the ids of a batch run on by one");
            }
            const auto effectiveSeed = WrappingSum(seed, static_cast<std::int32_t>(id));
            if (IntegerOr(operation, "effectiveSeed", effectiveSeed) != effectiveSeed) {
                throw Diverged("carries the seed " + std::to_string(RequireInteger(operation, "effectiveSeed")) +
                               ", the player's board seed makes " + std::to_string(effectiveSeed));
            }
            const auto rule = Rules().find(type);
            if (rule == Rules().end()) {
                throw Diverged("no replay rule for this kind of operation");
            }
            Draws draws(effectiveSeed);
            Json* written = nullptr;
            if (recording) {
                written = &(*recording)[i]["payload"];
                if (!written->is_object()) {
                    *written = Json::object();
                }
            }
            Step step{written ? *written : body, world, draws, written};
            rule->second(step);
        } catch (const Diverged& diverged) {
            return Divergence{i, id, type, diverged.what()};
        }
        previous = id;
    }
    return std::nullopt;
}

std::optional<Divergence> Replay(const Json& scenario, std::int32_t seed, ReplayWorld& world) {
    return ReplayOperations(scenario, seed, world, nullptr);
}

std::optional<Divergence> ReplayRecording(Json& scenario, std::int32_t seed, ReplayWorld& world) {
    return ReplayOperations(scenario, seed, world, &scenario);
}

} // namespace Fablegrove::LocalServer
