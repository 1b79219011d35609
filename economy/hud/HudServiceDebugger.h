#pragma once

#include "economy/balance/BalanceService.h"
#include "framework/balance/CurrencyType.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/HudService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Hud {

// Grants currency the way a reward does: the balance grows under a hold while icons fly from the middle
// of the screen into the counter, which counts up as they land.
class HudServiceDebugger final
    : public Platform::Engine::ComponentT<HudServiceDebugger, DebugTools::AServiceMonoDebugger<HudService, HudModel>> {
    using ModelDebugger = DebugTools::AServiceMonoDebugger<HudService, HudModel>;

public:
    static constexpr int DefaultGrantAmount = 45;

    void Init(std::shared_ptr<Balance::BalanceService> balanceService) { _balanceService = std::move(balanceService); }
    using InjectMethods = Platform::Di::Extend<ModelDebugger::InjectMethods, &HudServiceDebugger::Init>;

    std::string OptionCategory() const override { return "Hud"; }

    int GrantAmount() const { return _grantAmount; }
    void SetGrantAmount(int value) { _grantAmount = value; }
    void GrantCurrency(Balance::CurrencyType type);

protected:
    void Start() override;

private:
    Platform::Tasks::Task<> GrantCurrencyAsync(Balance::CurrencyType type, std::int64_t amount);

    std::shared_ptr<Balance::BalanceService> _balanceService;
    int _grantAmount = DefaultGrantAmount;
};

} // namespace Quillmoor::Fablegrove::Hud
