#pragma once

#include "tools/localserver/Currency.h"
#include "tools/localserver/Json.h"
#include "tools/localserver/Time.h"

#include <array>
#include <cstdint>
#include <filesystem>

namespace Fablegrove::LocalServer {

// How one currency refills and where a new player starts; the client receives the same settings with
// its log-in.
struct CurrencyRule {
    // Milliseconds per unit; 0 or less: no refill.
    std::int64_t chargeTime = 0;
    std::int64_t defaultValue = 0;
    // Refill stops here; negative: no cap.
    std::int64_t maxChargeCap = -1;
    // A grant may lift the value above the cap, where it stays; otherwise it is cut to the cap.
    bool maxCapOverflow = false;
    // For Dust: how much makes one Star (0 or less: no conversion).
    std::int64_t rate = 0;
};

// The balance configuration, read once at start from the assets folder.
struct BalanceRules {
    std::array<CurrencyRule, 5> currencies{};
    // The configuration as the log-in reply carries it: currency name to its settings.
    Json config = Json::object();

    const CurrencyRule& Of(Currency currency) const { return currencies[static_cast<std::size_t>(currency)]; }

    // {"balanceConfig": {"Energy": {"chargeTime": ..., "defaultValue": ..., "maxChargeCap": ...,
    // "maxCapOverflow": ...}, ...}, "rates": {"Dust": 100}}; a file that breaks the form is a DataError.
    static BalanceRules Load(const std::filesystem::path& file);
};

// A player's currencies, kept in the player's "balance" section. Made from the configuration's defaults
// the first time; every currency is brought up to `now` (its refill counted) when the ledger is opened.
class Ledger {
public:
    Ledger(Json& section, const BalanceRules& rules, Millis now);

    std::int64_t Value(Currency currency) const;
    // Takes `amount` (0 or more); false, changing nothing, when the player has less.
    bool TrySpend(Currency currency, std::int64_t amount);
    // Adds `amount` (0 or more); dust that reaches its rate turns into stars, the remainder staying dust.
    void Grant(Currency currency, std::int64_t amount);
    // Every currency back to its default.
    void Reset();

    // The balance as the client reads a BalanceState, stamped with the current time.
    Json Wire() const;

private:
    struct State {
        std::int64_t value = 0;
        Millis lastChargeTime = NoTime;
        Millis updateTime = NoTime;
    };

    State Fresh(Currency currency) const;
    // Counts the units earned up to now, as the client counts them when it reads a state.
    void Settle(Currency currency);
    void Changed(Currency currency);
    void Store(Currency currency);

    Json& _section;
    const BalanceRules& _rules;
    Millis _now;
    std::array<State, 5> _states{};
};

} // namespace Fablegrove::LocalServer
