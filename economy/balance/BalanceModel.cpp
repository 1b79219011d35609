/*
 * Holds one state per currency and changes it through two paths: server balances merged by
 * UpdateBalanceState and local deltas applied by AdjustCurrencyValue. Both bring the refill up to
 * date before and after the change and then raise events, so listeners see settled values. Reads
 * refill the state too, but raise nothing. Until a configuration or a server balance has created a
 * state, reads give null or 0 and an adjustment throws. CalculateBalance works on copies and
 * leaves stored amounts to the real update.
 */
#include "economy/balance/BalanceModel.h"

#include "economy/balance/BalanceExtensions.h"
#include "economy/balance/CurrencyArithmetic.h"
#include "platform/core/Exceptions.h"

#include <utility>

namespace Quillmoor::Fablegrove::Balance {

using Platform::Core::DateTime;

BalanceModel::BalanceModel(std::shared_ptr<CustomTime::API::IGameClock> clock) : _clock(std::move(clock)) {}

void BalanceModel::SetBalanceConfig(const std::map<CurrencyType, CurrencyConfig>& balanceConfig) {
    // The new set replaces the old one whole: a currency it leaves out falls back to a default
    // configuration in ConfigFor.
    _balanceConfig.clear();
    for (const auto& [type, config] : balanceConfig) {
        _balanceConfig.insert_or_assign(type, std::make_shared<const CurrencyConfig>(config));
    }
    if (!_currencyStates) {
        _currencyStates.emplace();
    }
    // Walks the known currency types rather than the given map, so each of them has a state
    // afterwards. An existing state keeps its object and takes the new configuration before its
    // refill is computed.
    for (const auto type : CurrencyTypes) {
        auto config = ConfigFor(type);
        if (auto found = _currencyStates->find(type); found != _currencyStates->end()) {
            found->second.SetConfig(std::move(config));
            UpdateCharge(found->second);
        } else {
            _currencyStates->emplace(type, CurrencyState(std::move(config), _clock->Now()));
        }
    }
}

void BalanceModel::UpdateBalanceState(BalanceState balanceState, bool forceUpdate) {
    balanceState.SetUpdateTime(DateTime());
    for (const auto& [type, incoming] : balanceState.CurrencyStates) {
        auto* state = FindState(type);
        if (!state) {
            // A server state that arrives before the configuration is kept, not dropped; the
            // configuration is attached to it when it comes.
            if (!_currencyStates) {
                _currencyStates.emplace();
            }
            CurrencyState adopted(incoming);
            adopted.SetConfig(ConfigFor(type));
            UpdateCharge(adopted);
            // The event must carry the stored object, since the local one has been moved from.
            auto& stored = _currencyStates->insert_or_assign(type, std::move(adopted)).first->second;
            CurrencyStateUpdated.Raise(type, stored);
            continue;
        }
        // Refilling before the comparison keeps refill that was already due out of the change
        // measured against previousValue.
        UpdateCharge(*state);
        // Only a strictly later local stamp wins; on equal stamps the incoming state is taken.
        if (!forceUpdate && state->UpdateTime() > incoming.UpdateTime()) {
            continue;
        }
        const auto previousValue = state->Value();
        // The fields are copied one by one into the existing object, so pointers handed out by
        // GetCurrencyState stay valid and the attached configuration is kept.
        state->SetUpdateTime(incoming.UpdateTime());
        state->SetLastChargeTime(incoming.LastChargeTime());
        state->SetValue(incoming.Value());
        state->SetRate(incoming.Rate());
        UpdateCharge(*state);
        // A forced merge notifies even when the amount is the same; an unforced one that changes
        // just the rate or the times stays silent.
        if (forceUpdate || state->Value() != previousValue) {
            CurrencyStateUpdated.Raise(type, *state);
        }
    }
}

// A spend is a negative delta. Neither the cover for it nor the turning of dust into stars is
// handled here; HaveEnoughCurrency and ValidateDustRate answer those beforehand.
void BalanceModel::AdjustCurrencyValue(CurrencyType type, std::int64_t adjustByValue, DateTime updateTime) {
    auto* state = FindState(type);
    if (!state) {
        throw Platform::Core::InvalidOperationException("No balance state for currency " + ToString(type));
    }
    if (updateTime == DateTime()) {
        updateTime = _clock->Now();
    }
    UpdateCharge(*state);
    state->SetUpdateTime(updateTime);
    state->SetValue(CurrencyArithmetic::Add(state->Value(), adjustByValue));
    UpdateCharge(*state);
    CurrencyStateUpdated.Raise(type, *state);
    // Raised last, so its listeners already read the new balance; it carries the delta as passed
    // in.
    CurrencyAdjusted.Raise(type, adjustByValue);
}

const CurrencyState* BalanceModel::GetCurrencyState(CurrencyType type) {
    auto* state = FindState(type);
    if (state) {
        UpdateCharge(*state);
    }
    return state;
}

// A missing state counts as 0, so a price of 0 is affordable even before any balance has arrived.
std::int64_t BalanceModel::GetCurrencyValue(CurrencyType type) {
    const auto* state = GetCurrencyState(type);
    return state ? state->Value() : 0;
}

bool BalanceModel::HaveEnoughCurrency(CurrencyType type, std::int64_t value) {
    return GetCurrencyValue(type) >= value;
}

bool BalanceModel::HaveEnoughCurrency(const ICurrencyValue& currencyValue) {
    return HaveEnoughCurrency(currencyValue.Type(), currencyValue.Value());
}

BalanceState BalanceModel::CalculateBalance(std::span<const CurrencyValue> credit,
                                            std::span<const CurrencyValue> debit) {
    std::map<CurrencyType, std::int64_t> deltas;
    for (const auto& value : credit) {
        auto& delta = deltas[value.Type()];
        delta = CurrencyArithmetic::Add(delta, value.Value());
    }
    for (const auto& value : debit) {
        auto& delta = deltas[value.Type()];
        delta = CurrencyArithmetic::Add(delta, CurrencyArithmetic::Negate(value.Value()));
    }
    // Dust is converted on its net change. With 10 held, a credit of 100, a debit of 20 and a rate
    // of 40, the net 80 makes a total of 90: 2 stars, remainder 10, dust delta 0.
    if (auto dust = deltas.find(CurrencyType::Dust); dust != deltas.end()) {
        auto dustDelta = dust->second;
        std::int64_t starIncrease = 0;
        if (ValidateDustRate(dustDelta, starIncrease)) {
            dust->second = dustDelta;
            // Creates the star entry when neither list named stars; inserting into a std::map
            // leaves the dust iterator valid.
            auto& stars = deltas[CurrencyType::Star];
            stars = CurrencyArithmetic::Add(stars, starIncrease);
        }
    }

    BalanceState balance;
    for (const auto& [type, delta] : deltas) {
        const auto* current = GetCurrencyState(type);
        // The copy keeps the current stamps, rate and configuration, and only the amount differs.
        // Currencies in neither list, stars from dust aside, are absent from the result.
        CurrencyState predicted = current ? *current : CurrencyState();
        predicted.SetValue(CurrencyArithmetic::Add(predicted.Value(), delta));
        balance.CurrencyStates.insert_or_assign(type, std::move(predicted));
    }
    return balance;
}

bool BalanceModel::ValidateDustRate(std::int64_t& adjustByValue, std::int64_t& starIncrease) {
    // A loss skips the lookup, and the null then gives false. For a gain, the lookup refills the
    // dust state first.
    const auto* dust = adjustByValue > 0 ? GetCurrencyState(CurrencyType::Dust) : nullptr;
    return BalanceExtensions::ValidateDustRate(dust, adjustByValue, starIncrease);
}

CurrencyState* BalanceModel::FindState(CurrencyType type) {
    if (!_currencyStates) {
        return nullptr;
    }
    auto found = _currencyStates->find(type);
    return found == _currencyStates->end() ? nullptr : &found->second;
}

void BalanceModel::UpdateCharge(CurrencyState& state) const {
    state.UpdateCharge(_clock->OneSecondTickNow());
}

std::shared_ptr<const CurrencyConfig> BalanceModel::ConfigFor(CurrencyType type) const {
    if (auto found = _balanceConfig.find(type); found != _balanceConfig.end()) {
        return found->second;
    }
    // Never null, so states created or updated here always have a configuration attached.
    return std::make_shared<const CurrencyConfig>();
}

} // namespace Quillmoor::Fablegrove::Balance
