#pragma once

namespace Quillmoor::Fablegrove::Orchestration {

// Navigation: each operation fires its trigger and returns at once, without waiting for the transition.
class IOrchestrationService {
public:
    virtual ~IOrchestrationService() = default;
    virtual void PlayMergeField() = 0;
    virtual void PlayBuilder() = 0;
    virtual void ShowGames() = 0;
    virtual void LoadGame() = 0;
    virtual void RestartGame() = 0;
    virtual void LoadMeta() = 0;
    virtual void ShowSettings() = 0;
};

} // namespace Quillmoor::Fablegrove::Orchestration
