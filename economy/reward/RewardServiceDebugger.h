#pragma once

#include "economy/reward/RewardData.h"
#include "economy/reward/RewardService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"

#include <string>

namespace Quillmoor::Fablegrove::Reward {

// Fetches a reward by id as a deeplink does, and shows each kind of reward dialog with a reward granted
// on the spot, its currencies flying into the HUD.
class RewardServiceDebugger final
    : public Platform::Engine::ComponentT<RewardServiceDebugger, DebugTools::AServiceMonoDebugger<RewardService>> {
public:
    std::string OptionCategory() const override { return "Reward"; }

    const std::string& RewardId() const { return _rewardId; }
    void SetRewardId(std::string rewardId) { _rewardId = std::move(rewardId); }
    void ProcessReward();

    // Grants the reward locally under a hold of the HUD and shows its dialog.
    void ShowReward(const RewardData& reward);
    static RewardData EnergyReward();
    static RewardData HardReward();
    static RewardData CurrenciesReward();

protected:
    void Start() override;

private:
    std::string _rewardId = "energy_gift";
};

} // namespace Quillmoor::Fablegrove::Reward
