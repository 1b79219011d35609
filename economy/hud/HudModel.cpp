/*
 * Holds what the HUD shows and tells listeners of changes. Balance updates enter through
 * UpdateCurrencyState, which copies them into the stored state, brings its charge up to the
 * clock's last tick and raises the event; local adjustments and regeneration change the same
 * objects and raise the same event. Lookups and the list of refilling states point to the objects
 * in the map, so a change made through one is seen through the others.
 */
#include "economy/hud/HudModel.h"

#include "economy/balance/BalanceExtensions.h"
#include "economy/balance/CurrencyArithmetic.h"
#include "framework/common/extensions/DelegateExtensions.h"
#include "framework/logging/LogManager.h"

namespace Quillmoor::Fablegrove::Hud {

using Balance::CurrencyState;
using Balance::CurrencyType;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

HudModel::HudModel(std::shared_ptr<CustomTime::API::IGameClock> clock)
    : _log(LogManager::GetLogger(LogChannels::UI)), _clock(std::move(clock)) {
    _chargeables.reserve(Balance::CurrencyTypes.size());
}

std::shared_ptr<const Balance::ICurrencyState> HudModel::GetCurrencyState(CurrencyType type) {
    return GetState(type);
}

std::shared_ptr<CurrencyState> HudModel::GetState(CurrencyType type) const {
    const auto found = _currencyStates.find(type);
    return found == _currencyStates.end() ? nullptr : found->second;
}

std::shared_ptr<const Platform::Render::Sprite> HudModel::GetCurrencyIcon(CurrencyType type) {
    if (!_currencyIcons) {
        return nullptr;
    }
    const auto found = _currencyIcons->find(type);
    return found == _currencyIcons->end() ? nullptr : found->second;
}

void HudModel::RegisterTarget(CurrencyType type, TargetPosition getTargetScreenPosition,
                              CancellationToken cancellationToken) {
    auto target = std::make_shared<const TargetPosition>(std::move(getTargetScreenPosition));
    // The newest registration for a currency wins. If counter A registers and B then replaces it,
    // A's cancellation finds B's function under the type and leaves it there. The callback keeps
    // only a weak pointer, so it does not hold a replaced function alive.
    _currencyTargets.insert_or_assign(type, target);
    // The callback can outlive the model, so it checks the scope before touching the members.
    auto alive = Scope().Watch();
    std::weak_ptr<const TargetPosition> registered = target;
    // Lives as long as the token's source; it runs at most once.
    cancellationToken
        .Register([this, alive, type, registered] {
            if (!alive.IsOpen()) {
                return;
            }
            const auto found = _currencyTargets.find(type);
            if (found != _currencyTargets.end() && found->second == registered.lock()) {
                _currencyTargets.erase(found);
            }
        })
        .Detach();
}

bool HudModel::TryGetTarget(CurrencyType type, TargetPosition& target) const {
    const auto found = _currencyTargets.find(type);
    // An empty function counts as no target, and on false the caller's target is left unchanged.
    if (found == _currencyTargets.end() || !*found->second) {
        return false;
    }
    target = *found->second;
    return true;
}

Task<> HudModel::SetTargetActiveAsync(CurrencyType type, bool active, CancellationToken cancellationToken) {
    return Common::DelegateExtensions::WhenAll(CurrencyTargetActivatedAsync, type, active,
                                               std::move(cancellationToken));
}

void HudModel::SetHudMode(HudMode mode) {
    if (mode == _hudMode) {
        return;
    }
    // Stored before the event, because handlers such as HudElementView read the new mode back
    // through GetHudMode.
    _hudMode = mode;
    Common::DelegateExtensions::InvokeSafe(HudModeChanged);
}

void HudModel::AdjustCurrencyValue(CurrencyType type, std::int64_t adjustByValue) {
    const auto state = GetState(type);
    if (!state) {
        _log.Error("The HUD has no state of " + Balance::ToString(type) + " to adjust");
        return;
    }
    state->SetValue(Balance::CurrencyArithmetic::Add(state->Value(), adjustByValue));
    Notify(type, true);
}

bool HudModel::ValidateDustRate(std::int64_t& adjustByValue, std::int64_t& starIncrease) {
    return Balance::BalanceExtensions::ValidateDustRate(GetState(CurrencyType::Dust).get(), adjustByValue,
                                                        starIncrease);
}

void HudModel::UpdateCurrencyStates(const std::map<CurrencyType, CurrencyState>& states, bool animated) {
    // A map keyed by the currency already walks them in ascending order of their numbers.
    for (const auto& [type, state] : states) {
        UpdateCurrencyState(type, state, animated);
    }
}

void HudModel::UpdateCurrencyState(CurrencyType type, const CurrencyState& state, bool animated) {
    auto shown = GetState(type);
    if (shown) {
        // Views keep the pointer they were given, so an existing state is overwritten field by
        // field; a new object would leave them showing old values.
        shown->SetValue(state.Value());
        shown->SetUpdateTime(state.UpdateTime());
        shown->SetLastChargeTime(state.LastChargeTime());
        shown->SetConfig(state.Config());
        shown->SetRate(state.Rate());
    } else {
        shown = std::make_shared<CurrencyState>(state);
        _currencyStates.emplace(type, shown);
        // Reached once per currency, so the list holds no duplicates.
        if (Balance::BalanceExtensions::IsChargable(shown.get())) {
            _chargeables.emplace_back(type, shown);
        }
    }
    // The charge is brought up to date before the event, so that handlers read the final amount.
    shown->UpdateCharge(_clock->OneSecondTickNow());
    Notify(type, animated);
}

void HudModel::UpdateChargeForAll() {
    // One tick serves the whole pass, so all states are measured against the same moment. Only a
    // changed amount raises the event, which keeps the other counters from being punched on each
    // call.
    const auto tick = _clock->OneSecondTickNow();
    for (const auto& [type, state] : _chargeables) {
        const auto before = state->Value();
        state->UpdateCharge(tick);
        if (state->Value() != before) {
            Notify(type, true);
        }
    }
}

void HudModel::Notify(CurrencyType type, bool animated) {
    Common::DelegateExtensions::InvokeSafe(CurrencyStateUpdated, type, animated);
}

} // namespace Quillmoor::Fablegrove::Hud
