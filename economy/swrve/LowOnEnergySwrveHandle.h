#pragma once

#include "economy/balance/BalanceModel.h"
#include "framework/balance/CurrencyType.h"
#include "flow/swrve/ASwrveHandle.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Swrve {

// "LowOn.Energy" once each time the energy falls from MinEnergyValue or more into 1 to MinEnergyValue - 1
// (not to 0); an adjustment that starts from MinEnergyValue or more arms it again.
class LowOnEnergySwrveHandle final : public ASwrveHandle {
public:
    using Interfaces = Platform::Di::Types<Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Balance::BalanceModel>;

    static constexpr std::int64_t MinEnergyValue = 6;

    explicit LowOnEnergySwrveHandle(std::shared_ptr<Balance::BalanceModel> balanceModel)
        : _balanceModel(std::move(balanceModel)) {}

    void Initialize() override;
    void Dispose() override { _currencyAdjusted.Dispose(); }

private:
    void OnCurrencyAdjusted(Balance::CurrencyType currencyType, std::int64_t adjustByValue);

    bool _hadMinEnergyValue = false;
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    Platform::Core::Subscription _currencyAdjusted;
};

} // namespace Quillmoor::Fablegrove::Swrve
