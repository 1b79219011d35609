#pragma once

#include "framework/balance/CurrencyType.h"
#include "platform/core/Event.h"
#include "platform/engine/Math.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Hud {

// The HUD as the rest of the game drives it.
//
// The HUD follows the balance only while no flow holds its synchronisation. A flow that changes the
// balance and shows the change arriving writes IsSyncActive false before the change and true exactly once
// afterwards; holds are counted, and releasing the last one copies the balance into the HUD.
class IHudService {
public:
    virtual ~IHudService() = default;

    Platform::Core::Event<bool> VisibleChanged;

    virtual bool IsVisible() const = 0;
    // Raises VisibleChanged when the value changes.
    virtual void SetVisible(bool visible) = 0;
    // True while no hold is open.
    virtual bool IsSyncActive() const = 0;
    // False takes a hold, true releases one.
    virtual void SetSyncActive(bool active) = 0;
    // Changes a shown value directly; a dust gain that reaches the dust rate shows whole stars first.
    virtual void AdjustCurrencyValue(Balance::CurrencyType type, std::int64_t adjustByValue) = 0;
    // Flies icons of the type from `fromScreen` into its counter, under a hold of its own, each landing
    // adding its share. Ends when the last icon has left, or with waitForAllItemsLanded when all are done.
    // Does nothing without an icon, a HUD state or a configuration of the type.
    virtual Platform::Tasks::Task<> GrantCurrencyAsync(Balance::CurrencyType type, std::int64_t amount,
                                                       Platform::Engine::Vector3 fromScreen,
                                                       Platform::Tasks::CancellationToken cancellationToken,
                                                       bool waitForAllItemsLanded = false) = 0;
};

} // namespace Quillmoor::Fablegrove::Hud
