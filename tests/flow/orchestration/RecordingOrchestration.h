/*
 * Lets code that navigates be tested without a state machine: one object answers both the
 * navigation interface and the state model. A test sets the state, runs its code and then compares
 * the list of calls.
 */
#pragma once

#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "flow/orchestration/State.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Orchestration::Testing {

// Navigation as it was asked for, by operation name, in a state the test sets (navigation changes none).
class RecordingOrchestration final : public IOrchestrationService, public IOrchestrationModel {
public:
    void PlayMergeField() override { calls.push_back("PlayMergeField"); }
    void PlayBuilder() override { calls.push_back("PlayBuilder"); }
    void ShowGames() override { calls.push_back("ShowGames"); }
    void LoadGame() override { calls.push_back("LoadGame"); }
    void RestartGame() override { calls.push_back("RestartGame"); }
    void LoadMeta() override { calls.push_back("LoadMeta"); }
    void ShowSettings() override { calls.push_back("ShowSettings"); }
    State ActiveState() const override { return state; }
    // Fixed, so code under test does not see a restart in progress.
    bool IsRestarting() const override { return false; }

    // Kept in call order with repeats; the test empties it where needed.
    std::vector<std::string> calls;
    State state = State::Bootstrap;
};

} // namespace Quillmoor::Fablegrove::Orchestration::Testing
