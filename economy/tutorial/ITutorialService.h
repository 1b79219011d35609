#pragma once

#include "economy/tutorial/TutorialType.h"

namespace Quillmoor::Fablegrove::Tutorial {

// The tutorial steps as the views that show and complete them see them.
class ITutorialService {
public:
    virtual ~ITutorialService() = default;

    // Starts showing a step that is not completed yet and answers true; a completed step answers false.
    virtual bool TryShowStep(TutorialType type) = 0;
    // True once the step was completed.
    virtual bool IsStepCompleted(TutorialType type) const = 0;
    // True while the step is on display.
    virtual bool IsStepVisible(TutorialType type) const = 0;
    // Takes the step off the display without completing it.
    virtual void HideStep(TutorialType type) = 0;
    // Remembers the step as completed (once) and hides it.
    virtual void CompleteStep(TutorialType type) = 0;
};

} // namespace Quillmoor::Fablegrove::Tutorial
