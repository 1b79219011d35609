/*
 * Keeps a player's currency balances and loads the settings that govern them. BalanceRules::Load
 * turns the configuration into one rule per currency, and a Ledger built on those rules brings the
 * stored states up to a fixed `_now`, then takes spends and grants. A spend or grant passes
 * through Changed, which settles the refill and writes the state back, so the JSON section follows
 * the states in memory. The ledger holds the section and the rules by reference, so both must
 * outlive it.
 */
#include "tools/localserver/Ledger.h"

#include "tools/localserver/Files.h"

#include <algorithm>

namespace Fablegrove::LocalServer {

namespace {
std::size_t IndexOf(Currency currency) {
    return static_cast<std::size_t>(currency);
}

Currency CurrencyOfKey(const std::string& key, const std::string& where) {
    auto currency = ParseCurrency(Json(key));
    if (!currency) {
        throw DataError(where + ": \"" + key + "\" is no currency");
    }
    return *currency;
}

// A missing or null setting takes the fallback, but a number or a string is rejected, not
// converted.
bool BoolOr(const Json& object, const std::string& name, bool fallback) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        throw BadRequest("\"" + name + "\" must be true or false");
    }
    return it->get<bool>();
}

// A missing, non-string or unparsable time becomes NoTime, from which Settle starts a new charge
// at the current time.
Millis TimeOr(const Json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        return NoTime;
    }
    return ParseIso(it->get<std::string>()).value_or(NoTime);
}
} // namespace

BalanceRules BalanceRules::Load(const std::filesystem::path& file) {
    const auto json = ReadJsonFile(file);
    // Currencies the file leaves out keep the CurrencyRule defaults: they start at 0 and have no
    // refill and no cap.
    BalanceRules rules;
    try {
        RequireObject(json, "the file");
        const auto config = json.find("balanceConfig");
        if (config == json.end() || !config->is_object()) {
            throw BadRequest("\"balanceConfig\" must be an object from currency names to their settings");
        }
        for (const auto& [key, settings] : config->items()) {
            const auto currency = CurrencyOfKey(key, file.string());
            RequireObject(settings, "\"" + key + "\"");
            auto& rule = rules.currencies[IndexOf(currency)];
            rule.chargeTime = IntegerOr(settings, "chargeTime", 0);
            rule.defaultValue = IntegerOr(settings, "defaultValue", 0);
            rule.maxChargeCap = IntegerOr(settings, "maxChargeCap", -1);
            rule.maxCapOverflow = BoolOr(settings, "maxCapOverflow", false);
            if (rule.defaultValue < 0) {
                throw BadRequest("\"" + key + "\": \"defaultValue\" must not be negative");
            }
            // Built from the parsed values, not copied from the file, so it also carries the
            // defaults of settings left out, such as a cap of -1.
            rules.config[NameOf(currency)] = Json{{"chargeTime", rule.chargeTime},
                                                  {"defaultValue", rule.defaultValue},
                                                  {"maxChargeCap", rule.maxChargeCap},
                                                  {"maxCapOverflow", rule.maxCapOverflow}};
        }
        if (const auto rates = json.find("rates"); rates != json.end()) {
            if (!rates->is_object()) {
                throw BadRequest("\"rates\" must be an object from currency names to numbers");
            }
            for (const auto& [key, rate] : rates->items()) {
                rules.currencies[IndexOf(CurrencyOfKey(key, file.string()))].rate = RequireInteger(*rates, key);
            }
        }
    } catch (const RequestError& e) {
        // The form errors raised above say what is wrong but not where; the file's path is put in
        // front here.
        throw DataError(file.string() + ": " + e.what());
    }
    return rules;
}

Ledger::Ledger(Json& section, const BalanceRules& rules, Millis now) : _section(section), _rules(rules), _now(now) {
    for (auto currency : Currencies) {
        auto& state = _states[IndexOf(currency)];
        const auto stored = _section.find(NameOf(currency));
        if (stored == _section.end() || !stored->is_object()) {
            state = Fresh(currency);
            Store(currency);
            continue;
        }
        state.value = stored->value("value", std::int64_t{0});
        state.lastChargeTime = TimeOr(*stored, "lastChargeTime");
        state.updateTime = TimeOr(*stored, "updateTime");
        // Settling comes before storing, so the section receives the refilled value; `updateTime`
        // stays that of the last change.
        Settle(currency);
        Store(currency);
    }
}

Ledger::State Ledger::Fresh(Currency currency) const {
    const auto& rule = _rules.Of(currency);
    return State{rule.defaultValue, rule.chargeTime > 0 ? _now : NoTime, _now};
}

void Ledger::Settle(Currency currency) {
    const auto& rule = _rules.Of(currency);
    auto& state = _states[IndexOf(currency)];
    const bool capped = rule.maxChargeCap >= 0;
    if (state.value < 0) {
        state.value = 0;
    }
    if (rule.chargeTime <= 0) {
        state.lastChargeTime = NoTime;
        return;
    }
    if (capped && !rule.maxCapOverflow && state.value > rule.maxChargeCap) {
        state.value = rule.maxChargeCap;
    }
    // While full, the charge start moves with the clock: after a spend the next unit takes a whole charge.
    if (state.lastChargeTime == NoTime || (capped && state.value >= rule.maxChargeCap)) {
        state.lastChargeTime = _now;
        return;
    }
    // A clock set back earns nothing and leaves the start as it is until the time passes it again.
    if (_now <= state.lastChargeTime) {
        return;
    }
    const Millis elapsed = _now - state.lastChargeTime;
    if (elapsed < rule.chargeTime) {
        return;
    }
    // With a charge time of 1000 and 2500 elapsed, 2 units are added and the start becomes `_now`
    // - 500, so the next unit is due in 500.
    const std::int64_t units = elapsed / rule.chargeTime;
    // The value is below the cap here, so the minimum cuts only new units: 9 + 5 with a cap of 10
    // gives 10.
    state.value = capped ? std::min(state.value + units, rule.maxChargeCap) : state.value + units;
    // The part of a unit already earned carries over, unless the currency is full now.
    state.lastChargeTime = capped && state.value >= rule.maxChargeCap ? _now : _now - elapsed % rule.chargeTime;
}

std::int64_t Ledger::Value(Currency currency) const {
    return _states[IndexOf(currency)].value;
}

bool Ledger::TrySpend(Currency currency, std::int64_t amount) {
    auto& state = _states[IndexOf(currency)];
    // An amount of 0 passes this check, succeeds and still renews `updateTime`.
    if (amount < 0 || state.value < amount) {
        return false;
    }
    state.value -= amount;
    Changed(currency);
    return true;
}

void Ledger::Grant(Currency currency, std::int64_t amount) {
    if (amount <= 0) {
        return;
    }
    auto& state = _states[IndexOf(currency)];
    const auto rate = _rules.Of(currency).rate;
    // With a rate of 100, 30 dust and a grant of 180 make 210: 2 stars are granted and 10 dust
    // remain. The nested call is for Star and takes the other branch, so it goes one level deep.
    if (currency == Currency::Dust && rate > 0 && state.value + amount >= rate) {
        const auto total = state.value + amount;
        Grant(Currency::Star, total / rate);
        state.value = total % rate;
    } else {
        state.value += amount;
    }
    Changed(currency);
}

void Ledger::Reset() {
    for (auto currency : Currencies) {
        _states[IndexOf(currency)] = Fresh(currency);
        Store(currency);
    }
}

void Ledger::Changed(Currency currency) {
    _states[IndexOf(currency)].updateTime = _now;
    // A spend from a full currency starts its charge now; a grant above the cap is cut unless it may overflow.
    Settle(currency);
    Store(currency);
}

void Ledger::Store(Currency currency) {
    const auto& state = _states[IndexOf(currency)];
    // The whole entry is replaced, so any other key it held is dropped.
    _section[NameOf(currency)] = Json{{"value", state.value},
                                      {"lastChargeTime", ToIso(state.lastChargeTime)},
                                      {"updateTime", ToIso(state.updateTime)}};
}

Json Ledger::Wire() const {
    Json states = Json::object();
    // The constructor has already refilled the values up to `_now`, so the entries share this
    // stamp in place of their own `updateTime`.
    const auto stamp = ToIso(_now);
    for (auto currency : Currencies) {
        const auto& state = _states[IndexOf(currency)];
        states[NameOf(currency)] = Json{{"value", state.value},
                                        {"lastChargeTime", ToIso(state.lastChargeTime)},
                                        {"updateTime", stamp},
                                        {"rate", _rules.Of(currency).rate}};
    }
    return Json{{"updateTime", stamp}, {"currencyStates", std::move(states)}};
}

} // namespace Fablegrove::LocalServer
