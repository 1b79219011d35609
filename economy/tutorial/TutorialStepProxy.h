#pragma once

#include "economy/tutorial/ITutorialService.h"
#include "economy/tutorial/TutorialType.h"
#include "framework/common/bases/AView.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Quillmoor::Fablegrove::Tutorial {

// What the controls and animations of a step's view call to complete a step: the view's OK button, the end
// of its animation.
class TutorialStepProxy final : public Platform::Engine::ComponentT<TutorialStepProxy, Common::AView> {
public:
    void Init(std::shared_ptr<ITutorialService> tutorialService) { _tutorialService = std::move(tutorialService); }
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &TutorialStepProxy::Init>;

    void CompleteGameRules() { CompleteStep(TutorialType::GameRules); }
    void CompleteStarPanel() { CompleteStep(TutorialType::StarPanel); }
    void CompleteBuilderPlay() { CompleteStep(TutorialType::BuilderPlay); }
    void CompleteStep(TutorialType step) {
        if (_tutorialService) {
            _tutorialService->CompleteStep(step);
        }
    }

private:
    std::shared_ptr<ITutorialService> _tutorialService;
};

} // namespace Quillmoor::Fablegrove::Tutorial
