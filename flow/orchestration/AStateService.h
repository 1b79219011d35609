#pragma once

#include "flow/orchestration/OrchestrationService.h"
#include "framework/common/bases/AService.h"
#include "presentation/loadingscreen/ILoadingScreenService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Orchestration {

// Base of the per-state services: told after every finished transition whether its state is active.
class AStateService : public Common::AService {
public:
    void Init(std::shared_ptr<LoadingScreen::ILoadingScreenService> loadingScreenService,
              std::shared_ptr<OrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<AService::InjectMethods, &AStateService::Init>;

    // Overrides call the base first.
    void Initialize() override;

protected:
    // Called on every evaluation while the state is active (re-entries included).
    virtual void OnStateEntry() {}
    // Called once when the state stops being active.
    virtual void OnStateExit() {}
    virtual bool IsValidState(State state) const = 0;

    const std::shared_ptr<LoadingScreen::ILoadingScreenService>& LoadingScreenService() const {
        return _loadingScreenService;
    }
    const std::shared_ptr<Orchestration::OrchestrationService>& OrchestrationService() const {
        return _orchestrationService;
    }

private:
    void Evaluate();

    std::shared_ptr<LoadingScreen::ILoadingScreenService> _loadingScreenService;
    std::shared_ptr<Orchestration::OrchestrationService> _orchestrationService;
    Platform::Core::Subscription _transitionSubscription;
    Platform::Tasks::CancellationTokenRegistration _unsubscribeOnDispose;
    bool _isActive = false;
};

} // namespace Quillmoor::Fablegrove::Orchestration
