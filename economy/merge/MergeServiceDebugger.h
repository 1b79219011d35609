#pragma once

#include "board/merge/MergeModel.h"
#include "economy/merge/MergeService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <string>

namespace Quillmoor::Fablegrove::Merge {

// The board's options on the debug panel, category "Merge": the board's reset, and a spawn of each
// bonus-level item and each booster of the catalogue, onto a free cell, recorded as a debug drop. The
// spawns follow the catalogue: every new configuration adds the options of ids not offered yet.
class MergeServiceDebugger final
    : public Platform::Engine::ComponentT<MergeServiceDebugger, DebugTools::AServiceMonoDebugger<MergeService, MergeModel>> {
public:
    std::string OptionCategory() const override { return "Merge"; }

    void ResetState();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateOptions();

    Platform::Engine::PerInstance<Platform::Core::Subscription> _configsUpdated;
};

} // namespace Quillmoor::Fablegrove::Merge
