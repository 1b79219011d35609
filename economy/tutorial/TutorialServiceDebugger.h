#pragma once

#include "economy/tutorial/TutorialService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <string>

namespace Quillmoor::Fablegrove::Tutorial {

// "Tutorial": ResetState forgets every completed step; one switch per step, in the order of the steps,
// reads whether it is completed, completes it when switched on and forgets it when switched off.
class TutorialServiceDebugger final
    : public Platform::Engine::ComponentT<TutorialServiceDebugger, DebugTools::AServiceMonoDebugger<TutorialService>> {
public:
    std::string OptionCategory() const override { return "Tutorial"; }

    void ResetState();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetStepCompleted(TutorialType step, bool completed);

    Platform::Engine::PerInstance<Platform::Core::Subscription> _stepCompleted;
};

} // namespace Quillmoor::Fablegrove::Tutorial
