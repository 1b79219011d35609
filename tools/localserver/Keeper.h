#pragma once

#include "tools/localserver/Board.h"
#include "tools/localserver/Currency.h"
#include "tools/localserver/Json.h"
#include "tools/localserver/Ledger.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

// Where a book's keeper rule reweights drops, numbered as the client numbers them.
enum class KeeperPlace { DropMachine = 0, BubbleActivate = 1, MergeExtraDrop = 2 };

// What the rules look at when a weight is decided: the board as it stands at that point of the replay,
// the player's quests of the active book and the balance.
struct KeeperView {
    const BoardConfig& boardConfig;
    const Board& board;
    const Json& quests;
    const Ledger& ledger;
};

// A book's field keeper ("fieldKeeperConfig" {"rules": [...]}), which reweights drop variants before the
// weighted pick at the drop machine, for an opening bubble and for a merge's extra drop. Rules apply in
// list order and their factors compound, each a 32-bit product divided by 100 and truncated. The
// conditions: the chain's share of the board's or the quests' lineup (a lineup weighs 2 to the power of
// each item's tier), a currency's balance (upper bound exclusive) and a count of matching items (upper
// bound inclusive). A condition of an unknown "type" leaves its rule out, as the client does.
class FieldKeeperRules {
public:
    // A BadRequest naming what breaks the form (an effect of an unknown type among them).
    static FieldKeeperRules Read(const Json& config);

    bool Empty() const { return _rules.empty(); }
    // The variants with their new weights, in their order; `source` is the merged item or the bubble.
    DropVariants Apply(KeeperPlace place, const DropVariants& variants, const std::optional<Item>& source,
                       const KeeperView& view) const;

private:
    struct Filter {
        std::string groupId;
        std::optional<std::string> type;
        std::string id;
        std::optional<Modifier> modifier;
        std::optional<std::int32_t> gradeFrom;
        std::optional<std::int32_t> gradeTo;

        bool Match(const Item& item, const BoardConfig& boardConfig) const;
        friend bool operator==(const Filter&, const Filter&) = default;
    };
    enum class Test { Filters, FieldLineup, QuestLineup, CurrencyBalance, FieldCount };
    struct Condition {
        Test test = Test::Filters;
        std::string groupId;
        std::optional<std::int32_t> from;
        std::optional<std::int32_t> to;
        std::optional<std::int32_t> fromFactor;
        std::optional<std::int32_t> toFactor;
        Currency currency = Currency::Energy;
        std::optional<Filter> itemFilter;
    };
    struct Rule {
        std::optional<KeeperPlace> place;
        std::optional<Filter> sourceFilter;
        std::optional<Filter> variantFilter;
        std::optional<Condition> condition;
        std::optional<std::int32_t> factor;
    };
    class Lineups;

    static std::optional<Filter> ReadFilter(const Json& rule, const char* name);
    bool Holds(const Rule& rule, const std::optional<Item>& variant, const std::optional<Item>& source,
               Lineups& lineups) const;

    std::vector<Rule> _rules;
};

} // namespace Fablegrove::LocalServer
