#pragma once

#include "economy/reward/ARewardDialogView.h"
#include "economy/reward/IRewardData.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Reward {

// The reward dialog of a fetched reward or a purchase: it shows its data and flies it in, nothing more.
// The root of the dialogs "GenericRewardDialog", "EnergyRewardDialog" and "HardRewardDialog".
class GenericRewardDialogView final
    : public Platform::Engine::ComponentT<GenericRewardDialogView,
                                          ARewardDialogView<std::shared_ptr<const IRewardData>>> {
public:
    void SetDialogData(std::shared_ptr<const IRewardData> data) override;

protected:
    Platform::Tasks::Task<> OnCollectRewardAsync() override { return Platform::Tasks::CompletedTask(); }
};

} // namespace Quillmoor::Fablegrove::Reward
