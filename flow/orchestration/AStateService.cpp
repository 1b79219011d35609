/*
 * Tells a derived service when the game enters or leaves the states it accepts, by checking the
 * active state at start and after each finished transition.
 */
#include "flow/orchestration/AStateService.h"

#include "framework/analytics/IAnalyticsService.h"

namespace Quillmoor::Fablegrove::Orchestration {

void AStateService::Init(std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
                         std::shared_ptr<Orchestration::OrchestrationService> orchestrationService) {
    _loadingScreenService = std::move(loadingScreenService);
    _orchestrationService = std::move(orchestrationService);
}

void AStateService::Initialize() {
    AService::Initialize();
    _transitionSubscription = _orchestrationService->StateTransitionComplete.Subscribe([this] { Evaluate(); });
    // The handler captures `this`, so the subscription has to end when the service's token is
    // cancelled.
    _unsubscribeOnDispose = CancelWithService().Register([this] { _transitionSubscription.Dispose(); });
    // The state may already be a valid one, and no event would announce it.
    Evaluate();
}

void AStateService::Evaluate() {
    const auto state = _orchestrationService->ActiveState();
    if (const auto& analytics = AnalyticsService()) {
        analytics->Stats()["GameState"] = std::string(Platform::Json::EnumToString(state));
    }
    if (IsValidState(state)) {
        _isActive = true;
        OnStateEntry();
    } else if (_isActive) {
        // Cleared first, so further invalid states do not repeat the exit.
        _isActive = false;
        OnStateExit();
    }
}

} // namespace Quillmoor::Fablegrove::Orchestration
