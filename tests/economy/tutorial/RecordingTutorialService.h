/*
 * Stands in for the tutorial service with plain containers, so a test can read which steps were
 * asked for, are on display or are completed, with no templates or storage involved.
 */
#pragma once

#include "economy/tutorial/ITutorialService.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial::Testing {

// Shows every step asked for that is not completed (or fails when told to) and keeps what is on display.
class RecordingTutorialService final : public Tutorial::ITutorialService {
public:
    bool TryShowStep(TutorialType type) override {
        // Noted before the checks, so a request that throws or is turned down is recorded too.
        shown.push_back(type);
        if (failing) {
            throw std::runtime_error("the step cannot be shown");
        }
        if (IsStepCompleted(type)) {
            return false;
        }
        // Showing a step twice leaves one entry here but two in shown.
        visible.insert(type);
        return true;
    }
    bool IsStepVisible(TutorialType type) const override { return visible.count(type) > 0; }
    bool IsStepCompleted(TutorialType type) const override {
        return std::find(completed.begin(), completed.end(), type) != completed.end();
    }
    void HideStep(TutorialType type) override { visible.erase(type); }
    void CompleteStep(TutorialType type) override {
        // Works for a step that was never shown: it is added to the list, and there is nothing to
        // erase.
        completed.push_back(type);
        visible.erase(type);
    }

    bool failing = false;
    std::set<TutorialType> visible;
    std::vector<TutorialType> shown;
    std::vector<TutorialType> completed;
};

} // namespace Quillmoor::Fablegrove::Tutorial::Testing
