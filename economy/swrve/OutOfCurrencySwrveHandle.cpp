/*
 * Turns the balance service's shortage signal into an engagement event. Initialize subscribes, and
 * each signal then picks an event name by currency.
 */
#include "economy/swrve/OutOfCurrencySwrveHandle.h"

#include "flow/swrve/SwrveEvents.h"

namespace Quillmoor::Fablegrove::Swrve {

void OutOfCurrencySwrveHandle::Initialize() {
    _notEnoughCurrency = _balanceService->NotEnoughCurrency.Subscribe(
        [this](Balance::CurrencyType currencyType) { OnNotEnoughCurrency(currencyType); });
}

void OutOfCurrencySwrveHandle::OnNotEnoughCurrency(Balance::CurrencyType currencyType) {
    const char* eventName = nullptr;
    switch (currencyType) {
    case Balance::CurrencyType::Energy:
        eventName = SwrveEvents::OutOfEnergy;
        break;
    case Balance::CurrencyType::Hard:
        eventName = SwrveEvents::OutOfHard;
        break;
    case Balance::CurrencyType::Token:
        eventName = SwrveEvents::OutOfToken;
        break;
    default:
        // Other currencies leave here, so the send below is reached only after a name has been
        // chosen; the event carries no further data.
        return;
    }
    Swrve()->SendCustomEvent(eventName, std::nullopt);
}

} // namespace Quillmoor::Fablegrove::Swrve
