/*
 * Builds board items and works out their charges on demand instead of on a timer. GetChargeState
 * and the copying constructor both go through UpdateCharge, which turns the time since
 * _lastChargeTime into whole charges and moves that mark. A charge count below 0 means not set,
 * and the first update with a charging entry replaces it by the maximum.
 */
#include "board/merge/ItemState.h"

#include "board/merge/IItemConfig.h"

#include <cmath>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Core::DateTime;

ItemState::ItemState(IItemState& src, DateTime now)
    : _id(src.Id()), _modifier(src.Modifier()), _modifierLevel(src.ModifierLevel()) {
    const ChargeState charges = src.GetChargeState(now);
    _chargesLeft = charges.ChargesLeft;
    _lastChargeTime = charges.LastChargeTime;
    if (_modifier == ItemModifier::Bubble) {
        _activationTime = src.ActivationTime() == DateTime() ? now : src.ActivationTime();
    }
    _timeToActivate = src.TimeToActivate();
    // Has to be set before UpdateCharge, which would clear the copied _lastChargeTime if there
    // were no entry.
    _config = src.GetConfig();
    UpdateCharge(now);
}

ItemState::ItemState(std::shared_ptr<const IItemConfig> config) : _config(std::move(config)) {
    if (_config) {
        _id = _config->Id();
        _chargesLeft = _config->ChargesMax() >= 0 ? _config->ChargesMax() : -1;
    }
}

ChargeState ItemState::GetChargeState(DateTime now) {
    UpdateCharge(now);
    return {_chargesLeft, _lastChargeTime};
}

void ItemState::UpdateCharge(DateTime now) {
    if (!_config || _config->ChargeTime() <= 0.f) {
        _lastChargeTime = DateTime();
        return;
    }
    const std::int32_t chargesMax = _config->ChargesMax();
    if (_chargesLeft < 0) {
        _chargesLeft = chargesMax;
        _lastChargeTime = now;
        return;
    }
    if (_lastChargeTime == DateTime() || (chargesMax >= 0 && _chargesLeft >= chargesMax)) {
        _lastChargeTime = now;
        return;
    }
    // A clock that stands still or has gone back changes neither the charges nor the mark.
    if (now <= _lastChargeTime) {
        return;
    }
    const float chargeTime = _config->ChargeTime();
    const auto elapsed = static_cast<float>((now - _lastChargeTime).TotalSeconds());
    if (chargeTime > elapsed) {
        return;
    }
    // The sum is taken in double, where it cannot overflow: charges earned beyond the 32-bit range (a very
    // short charge time over a long absence) fill the item instead of wrapping round to a negative count.
    const double earned = std::floor(elapsed / chargeTime);
    const double charged = static_cast<double>(_chargesLeft) + earned;
    _chargesLeft = charged >= static_cast<double>(chargesMax) ? chargesMax : static_cast<std::int32_t>(charged);
    // With 30 s per charge, 75 s elapsed and 1 of 5 charges left, 2 are earned, giving 3, and the
    // mark lands 15 s before now.
    _lastChargeTime = now.AddSeconds(-static_cast<double>(std::fmod(elapsed, chargeTime)));
}

} // namespace Quillmoor::Fablegrove::Merge
