/*
 * Shows the reward of a won level and, when that level ends the run, leaves the game on closing.
 * SetDialogData stores the level and picks the button's label; Close asks the same EndsRun
 * question again, so label and behaviour follow one rule. Without a container or a machine the run
 * counts as going on.
 */
#include "games/hub/GameRewardDialogView.h"

#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"

namespace Quillmoor::Fablegrove::Games {

void GameRewardDialogView::Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
                                std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService) {
    _gameContainer = std::move(gameContainer);
    _orchestrationService = std::move(orchestrationService);
}

bool GameRewardDialogView::EndsRun() const {
    if (!_gameContainer) {
        return false;
    }
    if (_gameContainer->IsBonusLevel()) {
        return true;
    }
    const auto machine = _gameContainer->GameMachine();
    return machine && machine->IsMaxLevel(DialogData().Level);
}

void GameRewardDialogView::SetDialogData(GameRewardDialogData data) {
    // The base must have the data first, because EndsRun reads the level back through DialogData.
    Base::SetDialogData(data);
    SetReward(data.Reward);
    if (auto* label = TextCollect.Get()) {
        label->Value = EndsRun() ? CollectText : NextText;
    }
}

Platform::Tasks::Task<> GameRewardDialogView::OnRewardCollectedAsync() {
    if (auto* dust = DustPanel.Get()) {
        return dust->WaitForAnimationAsync();
    }
    return Platform::Tasks::CompletedTask();
}

void GameRewardDialogView::Close() {
    if (_runtime.closing) {
        return;
    }
    _runtime.closing = true;
    // Decided before Base::Close, so the answer does not depend on what closing does to the dialog
    // or its data.
    const bool endsRun = EndsRun();
    Base::Close();
    if (!endsRun) {
        return;
    }
    if (const auto& analytics = AnalyticsService()) {
        Analytics::AnalyticsProperties properties;
        properties.insert_or_assign(Analytics::AnalyticsDataKeys::Casual, Analytics::AnalyticsValue());
        analytics->SendEvent(Analytics::AnalyticsEventNames::CasualCompleted, properties);
    }
    if (_orchestrationService) {
        _orchestrationService->LoadMeta();
    }
}

} // namespace Quillmoor::Fablegrove::Games
