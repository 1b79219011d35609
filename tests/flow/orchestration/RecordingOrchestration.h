#pragma once

#include "flow/orchestration/IOrchestrationService.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Orchestration::Testing {

// Navigation as it was asked for, by operation name.
class RecordingOrchestration final : public IOrchestrationService {
public:
    void PlayMergeField() override { calls.push_back("PlayMergeField"); }
    void PlayBuilder() override { calls.push_back("PlayBuilder"); }
    void ShowGames() override { calls.push_back("ShowGames"); }
    void LoadGame() override { calls.push_back("LoadGame"); }
    void RestartGame() override { calls.push_back("RestartGame"); }
    void LoadMeta() override { calls.push_back("LoadMeta"); }
    void ShowSettings() override { calls.push_back("ShowSettings"); }
    std::vector<std::string> calls;
};

} // namespace Quillmoor::Fablegrove::Orchestration::Testing
