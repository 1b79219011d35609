#pragma once

#include "economy/balance/CurrencyState.h"
#include "framework/balance/CurrencyType.h"
#include "economy/hud/HudConfig.h"
#include "economy/hud/HudMode.h"
#include "economy/hud/IHudModel.h"
#include "framework/common/bases/AService.h"
#include "framework/customtime/API/IGameClock.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Hud {

// The read side of the HUD. It keeps one state object per currency for the whole run (later updates copy
// into it), regenerates the ones that refill, and holds the mode, the icons, the landing targets and the
// HUD configuration. Written by HudService and by the flows that drive the HUD.
class HudModel final : public Common::AService, public IHudModel {
public:
    using IconMap = std::map<Balance::CurrencyType, std::shared_ptr<const Platform::Render::Sprite>>;

    using Interfaces = Platform::Di::Types<IHudModel, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<CustomTime::API::IGameClock>;

    explicit HudModel(std::shared_ptr<CustomTime::API::IGameClock> clock);

    std::shared_ptr<const Balance::ICurrencyState> GetCurrencyState(Balance::CurrencyType type) override;
    std::shared_ptr<const Platform::Render::Sprite> GetCurrencyIcon(Balance::CurrencyType type) override;
    void RegisterTarget(Balance::CurrencyType type, TargetPosition getTargetScreenPosition,
                        Platform::Tasks::CancellationToken cancellationToken) override;
    HudMode GetHudMode() const override { return _hudMode; }

    // None until a configuration load gave the HUD a map; replaced as a whole by each load.
    const std::shared_ptr<IconMap>& CurrencyIcons() const noexcept { return _currencyIcons; }
    void SetCurrencyIcons(std::shared_ptr<IconMap> icons) { _currencyIcons = std::move(icons); }
    const std::shared_ptr<const Hud::HudConfig>& GetHudConfig() const noexcept { return _hudConfig; }
    void SetHudConfig(std::shared_ptr<const Hud::HudConfig> config) { _hudConfig = std::move(config); }

    // Raises HudModeChanged when the mode differs.
    void SetHudMode(HudMode mode);
    // Adds to the shown value (animated). A type without a HUD state is logged and left alone.
    void AdjustCurrencyValue(Balance::CurrencyType type, std::int64_t adjustByValue);
    // The dust-to-star rule on the shown dust.
    bool ValidateDustRate(std::int64_t& adjustByValue, std::int64_t& starIncrease);
    // In ascending order of the currency's number.
    void UpdateCurrencyStates(const std::map<Balance::CurrencyType, Balance::CurrencyState>& states,
                              bool animated = false);
    void UpdateCurrencyState(Balance::CurrencyType type, const Balance::CurrencyState& state, bool animated = false);
    // Regenerates the refilling states to the clock's last tick; each that changed is notified (animated).
    void UpdateChargeForAll();
    bool TryGetTarget(Balance::CurrencyType type, TargetPosition& target) const;
    // Raises CurrencyTargetActivatedAsync and ends when every handler has.
    Platform::Tasks::Task<> SetTargetActiveAsync(Balance::CurrencyType type, bool active,
                                                 Platform::Tasks::CancellationToken cancellationToken);
    // The concrete state, or none.
    std::shared_ptr<Balance::CurrencyState> GetState(Balance::CurrencyType type) const;

private:
    void Notify(Balance::CurrencyType type, bool animated);

    Log _log;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    HudMode _hudMode = HudMode::Home;
    std::shared_ptr<IconMap> _currencyIcons;
    std::shared_ptr<const Hud::HudConfig> _hudConfig;
    std::map<Balance::CurrencyType, std::shared_ptr<Balance::CurrencyState>> _currencyStates;
    std::vector<std::pair<Balance::CurrencyType, std::shared_ptr<Balance::CurrencyState>>> _chargeables;
    // The function is held by pointer so that a cancellation removes only its own registration.
    std::map<Balance::CurrencyType, std::shared_ptr<const TargetPosition>> _currencyTargets;
};

} // namespace Quillmoor::Fablegrove::Hud
