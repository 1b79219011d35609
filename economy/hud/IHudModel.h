#pragma once

#include "framework/balance/CurrencyType.h"
#include "economy/balance/ICurrencyState.h"
#include "economy/hud/HudMode.h"
#include "platform/core/Event.h"
#include "platform/engine/Math.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Hud {

// The HUD as its views read it: its own copies of the currency states, the currency icons, the mode and
// the screen points that flying currency lands on.
class IHudModel {
public:
    // Where a flying currency icon lands, asked at the moment it is needed (screen pixels).
    using TargetPosition = std::function<Platform::Engine::Vector3()>;

    virtual ~IHudModel() = default;

    // A shown state changed (type, animated).
    Platform::Core::Event<Balance::CurrencyType, bool> CurrencyStateUpdated;
    // A flight into the counter of the type starts (true) or ends (false); every handler is awaited.
    Platform::Tasks::AsyncEvent<Balance::CurrencyType, bool, Platform::Tasks::CancellationToken>
        CurrencyTargetActivatedAsync;
    Platform::Core::Event<> HudModeChanged;

    // The HUD's state of the type, or none before the balance brought one. The HUD never replaces the
    // object, so a view may keep it and read it again at every change.
    virtual std::shared_ptr<const Balance::ICurrencyState> GetCurrencyState(Balance::CurrencyType type) = 0;
    // None while no icon of the type is loaded.
    virtual std::shared_ptr<const Platform::Render::Sprite> GetCurrencyIcon(Balance::CurrencyType type) = 0;
    // Makes `getTargetScreenPosition` the landing point of the type, replacing any earlier one, until the
    // token is cancelled (a later registration of the type outlives an earlier one's cancellation).
    virtual void RegisterTarget(Balance::CurrencyType type, TargetPosition getTargetScreenPosition,
                                Platform::Tasks::CancellationToken cancellationToken) = 0;
    virtual HudMode GetHudMode() const = 0;
};

} // namespace Quillmoor::Fablegrove::Hud
