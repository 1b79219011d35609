/*
 * Adds debug options that set an amount and grant it in a chosen currency. An option goes through
 * GrantCurrency, which starts a coroutine that takes a hold, raises the balance and then has the
 * HUD fly the same amount in.
 */
#include "economy/hud/HudServiceDebugger.h"

#include "economy/hud/HudSyncHold.h"
#include "platform/engine/Screen.h"

namespace Quillmoor::Fablegrove::Hud {

using Balance::CurrencyType;
using Platform::Tasks::Task;

void HudServiceDebugger::Start() {
    ModelDebugger::Start();
    AddOption<int>([this] { return GrantAmount(); }, [this](int value) { SetGrantAmount(value); }, "Grant amount");
    for (const auto type : Balance::CurrencyTypes) {
        AddOption(Action([this, type] { GrantCurrency(type); }), "Grant " + Balance::ToString(type),
                  static_cast<int>(type));
    }
}

void HudServiceDebugger::GrantCurrency(CurrencyType type) {
    // Without both services the option does nothing.
    if (!Service() || !_balanceService) {
        return;
    }
    Scope()
        .Start(&HudServiceDebugger::GrantCurrencyAsync, this, type, static_cast<std::int64_t>(_grantAmount))
        .Forget(GetLog());
}

Task<> HudServiceDebugger::GrantCurrencyAsync(CurrencyType type, std::int64_t amount) {
    const auto hud = Service();
    // Taken before the balance changes; otherwise the counter would jump to the new total and the
    // landings would add the amount again. The grant takes a second hold, and the counter is
    // synchronised when both are released.
    HudSyncHold hold(hud);
    // A refusal of the balance ends the grant here, and the hold with it.
    _balanceService->AdjustCurrencyValue(type, amount);
    const Platform::Engine::Vector3 middle{static_cast<float>(Platform::Engine::Screen::Width()) / 2.f,
                                           static_cast<float>(Platform::Engine::Screen::Height()) / 2.f, 0.f};
    auto grant = hud->GrantCurrencyAsync(type, amount, middle, CancelOnDestroy(), true);
    co_await grant;
}

} // namespace Quillmoor::Fablegrove::Hud
