#pragma once

#include "economy/reward/ARewardView.h"
#include "economy/reward/ItemRewardView.h"
#include "framework/balance/CurrencyType.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine {
class GameObject;
}

namespace Fablegrove::App {

// A reward dialog's template without its view: a backdrop that dims the screen and takes its touches, the
// frame with the title, the currencies (under one composite), the items when asked for, and the collect
// button with its label. Opening fades the backdrop in and grows the frame.
struct RewardDialogParts {
    std::shared_ptr<Platform::Engine::GameObject> root;
    Platform::Engine::Ref<Quillmoor::Fablegrove::Reward::ARewardView> rewardView;
    std::vector<Platform::Engine::Ref<Quillmoor::Fablegrove::Reward::ItemRewardView>> itemViews;
    Platform::Engine::Ref<Platform::Ui::Button> collectButton;
    Platform::Engine::Ref<Platform::Render::Text> collectLabel;

    // Hands the parts to the dialog's view.
    template <class TView>
    void Assign(TView& view) const {
        view.RewardView = rewardView;
        view.ItemRewardViews = itemViews;
        view.CollectButton = collectButton;
    }
};
RewardDialogParts BuildRewardDialogParts(const std::string& name, const std::string& title,
                                         const std::vector<Quillmoor::Fablegrove::Balance::CurrencyType>& currencies,
                                         bool withItems);

// The reward dialogs' templates under their addresses: "GenericRewardDialog" (a row of every currency and
// the reward's items), "EnergyRewardDialog" and "HardRewardDialog" (that one currency, large).
void RegisterRewardTemplates();
// On the project context's object: the bag's and the rewards' installers, with what they need of the board
// until the board is on the project context; the bag's panel on an overlay of its own (shown by the
// board's HUD mode, and by reward dialogs flying items into it); the debug options of both.
void AddRewardsToProjectContext(Platform::Engine::GameObject& projectContext, Platform::Engine::GameObject& debug);

} // namespace Fablegrove::App
