#pragma once

#include "economy/tutorial/ITutorialService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Tutorial {

// The tutorial until its steps exist: nothing is ever shown, and every step counts as done.
class NullTutorialService final : public ITutorialService {
public:
    using Interfaces = Platform::Di::Types<ITutorialService>;

    bool TryShowStep(TutorialType) override { return false; }
    bool IsStepCompleted(TutorialType) const override { return true; }
    bool IsStepVisible(TutorialType) const override { return false; }
    void HideStep(TutorialType) override {}
    void CompleteStep(TutorialType) override {}
};

} // namespace Quillmoor::Fablegrove::Tutorial
