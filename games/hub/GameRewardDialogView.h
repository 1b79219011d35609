#pragma once

#include "economy/panels/DustPanelView.h"
#include "economy/reward/ARewardDialogView.h"
#include "economy/reward/IRewardData.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "games/common/IReadOnlyGameContainer.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <cstdint>
#include <memory>

namespace Quillmoor::Fablegrove::Games {

struct GameRewardDialogData {
    // The won level, 1-based.
    std::int32_t Level = 0;
    std::shared_ptr<const Fablegrove::Reward::IRewardData> Reward;
};

// What a won level paid. Its button reads "Next" while the run goes on and "Collect" after the last level
// or a bonus level, whose closing ends the run ("CasualCompleted", back to the lobby).
class GameRewardDialogView final
    : public Platform::Engine::ComponentT<GameRewardDialogView, Fablegrove::Reward::ARewardDialogView<GameRewardDialogData>> {
    using Base = Fablegrove::Reward::ARewardDialogView<GameRewardDialogData>;

public:
    static constexpr const char* NextText = "Next";
    static constexpr const char* CollectText = "Collect";

    void Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<Base::InjectMethods, &GameRewardDialogView::Init>;

    // Set by whoever builds the template: the collect button's label, and the dust panel whose animation
    // the collection waits for (none: nothing to wait for).
    Platform::Engine::Ref<Platform::Render::Text> TextCollect;
    Platform::Engine::Ref<Panels::DustPanelView> DustPanel;

    void SetDialogData(GameRewardDialogData data) override;
    void Close() override;

protected:
    Platform::Tasks::Task<> OnCollectRewardAsync() override { return Platform::Tasks::CompletedTask(); }
    Platform::Tasks::Task<> OnRewardCollectedAsync() override;

private:
    // The run ends with this level: the machine's last level, or a bonus level.
    bool EndsRun() const;

    std::shared_ptr<Common::IReadOnlyGameContainer> _gameContainer;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    struct Runtime {
        bool closing = false;
    };
    Platform::Engine::PerInstance<Runtime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
