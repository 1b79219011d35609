/*
 * Watches balance adjustments and reports low energy once per drop, using _hadMinEnergyValue to
 * remember that the energy had been high enough.
 */
#include "economy/swrve/LowOnEnergySwrveHandle.h"

#include "flow/swrve/SwrveEvents.h"

namespace Quillmoor::Fablegrove::Swrve {

void LowOnEnergySwrveHandle::Initialize() {
    _currencyAdjusted = _balanceModel->CurrencyAdjusted.Subscribe(
        [this](Balance::CurrencyType currencyType, std::int64_t adjustByValue) {
            OnCurrencyAdjusted(currencyType, adjustByValue);
        });
}

void LowOnEnergySwrveHandle::OnCurrencyAdjusted(Balance::CurrencyType currencyType, std::int64_t adjustByValue) {
    if (currencyType != Balance::CurrencyType::Energy) {
        return;
    }
    const auto energy = _balanceModel->GetCurrencyValue(Balance::CurrencyType::Energy);
    // Subtracting the adjustment gives the energy before it. With 4 left after -3, the start was
    // 7, so the flag is set and the event goes out at once; a further -1 starts from 4 and sends
    // nothing.
    if (energy - adjustByValue >= MinEnergyValue) {
        _hadMinEnergyValue = true;
    }
    if (energy >= 1 && energy < MinEnergyValue && _hadMinEnergyValue) {
        _hadMinEnergyValue = false;
        Swrve()->SendCustomEvent(SwrveEvents::LowOnEnergy, std::nullopt);
    }
}

} // namespace Quillmoor::Fablegrove::Swrve
