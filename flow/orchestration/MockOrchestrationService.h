#pragma once

#include "flow/orchestration/IOrchestrationModel.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::Orchestration {

// The offline twin for test scenes: a fixed state, navigation that does nothing.
class MockOrchestrationService final : public IOrchestrationService, public IOrchestrationModel {
public:
    using Interfaces = Platform::Di::Types<IOrchestrationService, IOrchestrationModel>;
    using Inject = Platform::Di::Types<Platform::Di::Arg<State>>;

    explicit MockOrchestrationService(State state) : _state(state) {}

    void PlayMergeField() override {}
    void PlayBuilder() override {}
    void ShowGames() override {}
    void LoadGame() override {}
    void RestartGame() override {}
    void LoadMeta() override {}
    void ShowSettings() override {}

    State ActiveState() const override { return _state; }
    bool IsRestarting() const override { return false; }

    // Nothing in the game calls it; test scenes may.
    void OnStateTransitionComplete() { StateTransitionComplete.Raise(); }

private:
    State _state;
};

} // namespace Quillmoor::Fablegrove::Orchestration
