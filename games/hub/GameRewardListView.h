#pragma once

#include "board/merge/ItemValueView.h"
#include "economy/hud/CurrencyValueView.h"
#include "economy/reward/IRewardData.h"
#include "framework/common/bases/AView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Quillmoor::Fablegrove::Games {

// A reward as a row of currency amounts and a row of items: what the game panel shows the current level
// pays and the lost dialog what is still to be won. The first view of each list is copied for more.
class GameRewardListView final : public Platform::Engine::ComponentT<GameRewardListView, Fablegrove::Common::AView> {
public:
    std::vector<Platform::Engine::Ref<Hud::CurrencyValueView>> CurrencyViews;
    std::vector<Platform::Engine::Ref<Merge::ItemValueView>> ItemViews;

    // One currency view per currency and one item view per item; the rest are switched off.
    void SetReward(const Fablegrove::Reward::IRewardData& reward);
};

} // namespace Quillmoor::Fablegrove::Games
