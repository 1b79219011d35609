/*
 * Adjusts the weights of drop variants by configured rules that look at the board, the quests and
 * the player's balance. Read turns the configuration into rules once and refuses bad values there,
 * so Apply works on checked data. Apply builds one Lineups for the call, then runs each variant
 * through the rules in order, with Holds deciding whether a rule's condition is met. The sums are
 * 32-bit and wrap on overflow. The view passed to Apply must stay unchanged during the call,
 * because Lineups keeps totals and counts taken from it.
 */
#include "tools/localserver/Keeper.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>

namespace Fablegrove::LocalServer {

namespace {

// These helpers calculate in unsigned numbers because signed overflow is undefined. The result
// wraps: Sum(2147483647, 1) is -2147483648.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }
std::int32_t Sum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t Product(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t ShiftLeft(std::int32_t a, std::int32_t count) {
    // Only the low five bits of the count are used, since shifting a 32-bit value by 32 or more is
    // undefined. A count of 33 shifts by 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << (static_cast<std::uint32_t>(count) & 31u));
}

bool SameText(const std::string& a, const std::string& b) {
    // The lengths are compared first, so the walk cannot run past the end of b. The casts matter
    // because tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A member found by its name in any letter case, as the client reads records.
const Json* Member(const Json& object, const std::string& name) {
    if (!object.is_object()) {
        return nullptr;
    }
    for (const auto& [key, value] : object.items()) {
        // A null member is passed over and the search goes on, so null counts as absent. The
        // pointer returned leads into the object and is valid only while that lives unchanged.
        if (SameText(key, name) && !value.is_null()) {
            return &value;
        }
    }
    return nullptr;
}

// Stricter than RequireInteger: integral text and 3.0 are refused here. Absent gives none, which
// callers treat as no limit.
std::optional<std::int32_t> Bound(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number_integer()) {
        throw BadRequest(std::string("\"") + name + "\" must be a whole number");
    }
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        throw BadRequest(std::string("\"") + name + "\" does not fit 32 bits");
    }
    return static_cast<std::int32_t>(number);
}

// A member that is not text reads as empty, the same as an absent one.
std::string Text(const Json& object, const char* name) {
    const Json* value = Member(object, name);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::optional<KeeperPlace> ReadPlace(const Json& rule) {
    const Json* value = Member(rule, "locationFilter");
    if (!value) {
        return std::nullopt;
    }
    // The index is cast to KeeperPlace, so this order must follow the enum's values. A rule may
    // give the name or the index.
    static constexpr const char* Names[] = {"dropMachine", "bubbleActivate", "mergeExtraDrop"};
    for (int i = 0; i < 3; ++i) {
        if ((value->is_number_integer() && value->get<std::int64_t>() == i) ||
            (value->is_string() && SameText(value->get<std::string>(), Names[i]))) {
            return static_cast<KeeperPlace>(i);
        }
    }
    throw BadRequest("\"locationFilter\" must be dropMachine, bubbleActivate or mergeExtraDrop");
}

} // namespace

// The board's and the quests' lineups and the item counts, worked out once per application.
class FieldKeeperRules::Lineups {
public:
    explicit Lineups(const KeeperView& view) : _view(view) {
        for (std::int32_t cell = 0; cell < view.board.Size(); ++cell) {
            const auto& item = view.board.At(cell);
            const auto* entry = item ? view.boardConfig.Find(item->id) : nullptr;
            // An entry with a negative grade cannot be weighed and is left out, as are items that
            // cannot be merged.
            if (entry && entry->grade >= 0 && view.boardConfig.IsMergeable(*item)) {
                // An item weighs 2 to the power of its grade: 1 at grade 0, 8 at grade 3. One item
                // thus counts as much as two of the grade below.
                Add(_field, _fieldSum, view.boardConfig.ChainId(entry->chain), ShiftLeft(1, entry->grade));
            }
        }
        for (const auto& quest : view.quests.is_array() ? view.quests : Json::array()) {
            const Json* goals = Member(quest, "goals");
            for (const auto& goal : goals && goals->is_array() ? *goals : Json::array()) {
                const auto count = IntegerOr(goal, "count", 0);
                const auto progress = IntegerOr(goal, "progress", 0);
                const auto* entry = view.boardConfig.Find(goal.value("id", std::string()));
                // A finished goal would add zero or a negative weight, and an item without a grade
                // has none to add.
                if (progress >= count || !entry || entry->grade < 0) {
                    continue;
                }
                // What the goal still lacks is weighed by grade: count 5, progress 2 and grade 2
                // give 3 shifted by 2, which is 12.
                Add(_quests, _questSum, view.boardConfig.ChainId(entry->chain),
                    ShiftLeft(Wrap(count - progress), entry->grade));
            }
        }
    }

    std::int32_t Weight(bool field, const std::string& chain) const {
        const auto& weights = field ? _field : _quests;
        const auto found = weights.find(chain);
        // A chain with nothing on the board or in the quests weighs 0; it is not an error.
        return found == weights.end() ? 0 : found->second;
    }
    std::int32_t Total(bool field) const { return field ? _fieldSum : _questSum; }
    const BoardConfig& BoardConfigOf() const { return _view.boardConfig; }
    const Ledger& LedgerOf() const { return _view.ledger; }

    // Walks the board once per distinct filter and remembers the result, since the same rule is
    // tried for each variant. Filters are compared by content, so two rules with equal filters
    // share one count.
    std::int32_t Count(const Filter& filter) {
        for (const auto& [counted, count] : _counts) {
            if (counted == filter) {
                return count;
            }
        }
        std::int32_t count = 0;
        for (std::int32_t cell = 0; cell < _view.board.Size(); ++cell) {
            if (const auto& item = _view.board.At(cell); item && filter.Match(*item, _view.boardConfig)) {
                ++count;
            }
        }
        _counts.emplace_back(filter, count);
        return count;
    }

private:
    static void Add(std::map<std::string, std::int32_t>& weights, std::int32_t& sum, const std::string& chain,
                    std::int32_t weight) {
        // The index operator starts a new chain at 0.
        weights[chain] = Sum(weights[chain], weight);
        sum = Sum(sum, weight);
    }

    const KeeperView& _view;
    std::map<std::string, std::int32_t> _field;
    std::map<std::string, std::int32_t> _quests;
    std::int32_t _fieldSum = 0;
    std::int32_t _questSum = 0;
    std::vector<std::pair<Filter, std::int32_t>> _counts;
};

// All parts that are set must hold, and a part left unset holds for every item. An item the board
// configuration does not know can match by modifier and id alone, but fails once a type, a group
// or a grade bound is set.
bool FieldKeeperRules::Filter::Match(const Item& item, const BoardConfig& boardConfig) const {
    if ((modifier && *modifier != item.modifier) || (!id.empty() && id != item.id)) {
        return false;
    }
    const auto* entry = boardConfig.Find(item.id);
    if (type && (!entry || entry->type != *type)) {
        return false;
    }
    if (!groupId.empty() && (!entry || entry->chain < 0 || boardConfig.ChainId(entry->chain) != groupId)) {
        return false;
    }
    const auto tierHolds = [entry](const std::optional<std::int32_t>& bound, bool lower) {
        // Both bounds are inclusive: from 2 to 4 takes grades 2, 3 and 4. An entry with a negative
        // grade fails either bound, even an upper one.
        return !bound || (entry && entry->grade >= 0 && (lower ? entry->grade >= *bound : entry->grade <= *bound));
    };
    return tierHolds(gradeFrom, true) && tierHolds(gradeTo, false);
}

// An absent filter and an empty one differ: absent gives none, while {} gives a filter that
// matches every item. In Holds the latter still requires that there is an item.
std::optional<FieldKeeperRules::Filter> FieldKeeperRules::ReadFilter(const Json& record, const char* name) {
    const Json* json = Member(record, name);
    if (!json) {
        return std::nullopt;
    }
    RequireObject(*json, std::string("\"") + name + "\"");
    Filter filter;
    filter.groupId = Text(*json, "groupId");
    filter.id = Text(*json, "id");
    if (Member(*json, "type")) {
        // Wrapped anew under the exact name "type", because the record may write it in another
        // letter case.
        Json typed{{"type", *Member(*json, "type")}};
        filter.type = ItemTypeOf(typed);
    }
    if (const Json* modifier = Member(*json, "modifier")) {
        filter.modifier = ModifierOf(*modifier);
        if (!filter.modifier) {
            throw BadRequest(std::string("\"") + name + "\": \"modifier\" must be none, locked, bubble or blocker");
        }
    }
    filter.gradeFrom = Bound(*json, "gradeFrom");
    filter.gradeTo = Bound(*json, "gradeTo");
    return filter;
}

FieldKeeperRules FieldKeeperRules::Read(const Json& config) {
    FieldKeeperRules keeper;
    // Without rules Apply hands the variants back as they are.
    if (config.is_null()) {
        return keeper;
    }
    RequireObject(config, "\"fieldKeeperConfig\"");
    const Json* rules = Member(config, "rules");
    if (!rules) {
        return keeper;
    }
    if (!rules->is_array()) {
        throw BadRequest("\"rules\" must be a list");
    }
    for (const auto& json : *rules) {
        if (json.is_null()) {
            continue;
        }
        RequireObject(json, "a keeper rule");
        Rule rule;
        rule.place = ReadPlace(json);
        rule.sourceFilter = ReadFilter(json, "sourceFilter");
        rule.variantFilter = ReadFilter(json, "dropVariantFilter");
        if (const Json* effect = Member(json, "effect")) {
            const auto type = Text(*effect, "type");
            if (SameText(type, "AdjustWeightByFactor")) {
                // A missing "weightFactor" counts as 0, which brings the weight of a matching
                // variant to 0. With the plain effect or none the factor stays unset and the
                // weight is kept.
                rule.factor = Bound(*effect, "weightFactor").value_or(0);
            } else if (!type.empty() && !SameText(type, "FieldKeeperEffect")) {
                throw BadRequest("no keeper effect \"" + type + "\"");
            }
        }
        bool known = true;
        if (const Json* conditionJson = Member(json, "condition")) {
            Condition condition;
            const auto type = Text(*conditionJson, "type");
            static const std::pair<const char*, Test> Tests[] = {
                {"FieldKeeperCondition", Test::Filters},   {"", Test::Filters},
                {"FieldLineup", Test::FieldLineup},        {"QuestLineup", Test::QuestLineup},
                {"CurrencyBalance", Test::CurrencyBalance}, {"FieldCount", Test::FieldCount}};
            // A condition of an unknown type is no error: its rule is left out below. Its other
            // members are still read, so a bad value in them throws all the same.
            known = false;
            for (const auto& [name, test] : Tests) {
                if (SameText(type, name)) {
                    condition.test = test;
                    known = true;
                }
            }
            condition.groupId = Text(*conditionJson, "groupId");
            condition.from = Bound(*conditionJson, "from");
            condition.to = Bound(*conditionJson, "to");
            condition.fromFactor = Bound(*conditionJson, "fromFactor");
            condition.toFactor = Bound(*conditionJson, "toFactor");
            if (const Json* currency = Member(*conditionJson, "currencyType")) {
                const auto parsed = ParseCurrency(*currency);
                if (!parsed) {
                    throw BadRequest("\"currencyType\" names no currency");
                }
                condition.currency = *parsed;
            }
            condition.itemFilter = ReadFilter(*conditionJson, "itemFilter");
            rule.condition = std::move(condition);
        }
        if (known) {
            keeper._rules.push_back(std::move(rule));
        }
    }
    return keeper;
}

bool FieldKeeperRules::Holds(const Rule& rule, const std::optional<Item>& variant, const std::optional<Item>& source,
                             Lineups& lineups) const {
    // The caller must have checked that the rule has a condition.
    const auto& condition = *rule.condition;
    const auto& boardConfig = lineups.BoardConfigOf();
    const auto filtersHold = [&] {
        // A filter that is set fails when its item is missing, so a rule with a source filter
        // cannot hold for a drop without a source.
        return (!rule.sourceFilter || (source && rule.sourceFilter->Match(*source, boardConfig))) &&
               (!rule.variantFilter || (variant && rule.variantFilter->Match(*variant, boardConfig)));
    };
    switch (condition.test) {
    case Test::Filters:
        return filtersHold();
    case Test::FieldLineup:
    case Test::QuestLineup: {
        if (!filtersHold()) {
            return false;
        }
        std::string chain = condition.groupId;
        // Without a named group the variant's own chain is judged. A variant with no item, or one
        // in no chain, cannot satisfy the rule.
        if (chain.empty()) {
            const auto* entry = variant ? boardConfig.Find(variant->id) : nullptr;
            if (!entry || entry->chain < 0) {
                return false;
            }
            chain = boardConfig.ChainId(entry->chain);
        }
        const bool field = condition.test == Test::FieldLineup;
        const auto weight = lineups.Weight(field, chain);
        // Both limits are inclusive here and apply to the chain's weight itself; the factors below
        // compare it with the other chains.
        if ((condition.from && weight < *condition.from) || (condition.to && weight > *condition.to)) {
            return false;
        }
        const auto others = Wrap(static_cast<std::int64_t>(lineups.Total(field)) - weight);
        // The chain's weight in percent of all the others: weight 8 of a total of 24 leaves 16, so
        // the factor is 50. With nothing else to compare, the largest int stands for infinite: it
        // meets every lower limit, and also avoids a division by zero.
        const auto factor = others < 1 ? std::numeric_limits<std::int32_t>::max() : Product(weight, 100) / others;
        return !(condition.fromFactor && factor < *condition.fromFactor) &&
               !(condition.toFactor && factor > *condition.toFactor);
    }
    case Test::CurrencyBalance: {
        if (!filtersHold()) {
            return false;
        }
        const auto value = lineups.LedgerOf().Value(condition.currency);
        // The upper limit is exclusive, unlike in the other tests: from 100 to 200 holds for 100
        // up to 199.
        return !(condition.from && value < *condition.from) && (!condition.to || value < *condition.to);
    }
    case Test::FieldCount: {
        // Counts by the condition's own filter, or else by the one for variants; with neither
        // there is nothing to count and the rule does not hold.
        const auto& filter = condition.itemFilter ? condition.itemFilter : rule.variantFilter;
        if (!filter || !filtersHold()) {
            return false;
        }
        // Without limits every count would pass, so the board is not walked.
        if (!condition.from && !condition.to) {
            return true;
        }
        const auto count = lineups.Count(*filter);
        // Both limits are inclusive: from 1 to 3 holds for a count of 3.
        return !(condition.from && count < *condition.from) && (!condition.to || count <= *condition.to);
    }
    }
    return false;
}

DropVariants FieldKeeperRules::Apply(KeeperPlace place, const DropVariants& variants, const std::optional<Item>& source,
                                     const KeeperView& view) const {
    // Returns before Lineups is built, which would walk the whole board and all quests for
    // nothing.
    if (_rules.empty() || variants.empty()) {
        return variants;
    }
    Lineups lineups(view);
    DropVariants weighted = variants;
    for (auto& variant : weighted) {
        for (const auto& rule : _rules) {
            if ((rule.place && *rule.place != place) ||
                (rule.condition && !Holds(rule, variant.drop, source, lineups))) {
                continue;
            }
            if (rule.factor) {
                // The factor is a percentage, and the factors of several matching rules build on
                // each other. Each division drops the fraction, so the order of the rules counts:
                // weight 5 with 50 and then 200 gives 2 and then 4, while 200 and then 50 gives 10
                // and then 5. A variant that reaches 0 stays in the list.
                variant.weight = Product(variant.weight, *rule.factor) / 100;
            }
        }
    }
    return weighted;
}

} // namespace Fablegrove::LocalServer
