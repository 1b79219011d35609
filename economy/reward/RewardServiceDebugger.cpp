/*
 * Registers debug options that process a reward by id and show three sample rewards through the
 * live RewardService. The samples take the same path: a static builder makes the data, ShowReward
 * copies it, and PresentRewardAsync grants it and shows its dialog.
 */
#include "economy/reward/RewardServiceDebugger.h"

#include <memory>

namespace Quillmoor::Fablegrove::Reward {

using Balance::CurrencyType;
using Balance::CurrencyValue;

void RewardServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    // The getter and setter go through _rewardId, so ProcessReward uses the id as last edited.
    AddOption<std::string>([this] { return RewardId(); }, [this](std::string id) { SetRewardId(std::move(id)); },
                           "Reward id");
    FG_DEBUG_ACTION(&RewardServiceDebugger::ProcessReward);
    AddOption(Action([this] { ShowReward(EnergyReward()); }), "Show energy reward");
    AddOption(Action([this] { ShowReward(HardReward()); }), "Show hard reward");
    AddOption(Action([this] { ShowReward(CurrenciesReward()); }), "Show currencies reward");
}

void RewardServiceDebugger::ProcessReward() {
    if (Service()) {
        Service()->ProcessReward(_rewardId);
    }
}

// Does nothing while there is no service.
void RewardServiceDebugger::ShowReward(const RewardData& reward) {
    const auto service = Service();
    if (!service) {
        return;
    }
    // The copy outlives this call: the argument is often a temporary, while the dialog stays open
    // across frames.
    const auto shown = std::make_shared<const RewardData>(reward);
    // The grant is passed as the adopt step, so the balance changes under the HUD's hold and not
    // before it. A failure goes to the log.
    service->PresentRewardAsync(shown, [service, shown] { service->CollectRewards(*shown); }).Forget(GetLog());
}

RewardData RewardServiceDebugger::EnergyReward() {
    return RewardData(IRewardData::CurrencyList{CurrencyValue(CurrencyType::Energy, 50)}, std::nullopt, std::nullopt);
}

RewardData RewardServiceDebugger::HardReward() {
    return RewardData(IRewardData::CurrencyList{CurrencyValue(CurrencyType::Hard, 25)}, std::nullopt, std::nullopt);
}

// Five different currencies, so this one gets the generic dialog.
RewardData RewardServiceDebugger::CurrenciesReward() {
    return RewardData(
        IRewardData::CurrencyList{CurrencyValue(CurrencyType::Energy, 20), CurrencyValue(CurrencyType::Hard, 10),
                                  CurrencyValue(CurrencyType::Star, 3), CurrencyValue(CurrencyType::Token, 2),
                                  CurrencyValue(CurrencyType::Dust, 40)},
        std::nullopt, std::nullopt);
}

} // namespace Quillmoor::Fablegrove::Reward
