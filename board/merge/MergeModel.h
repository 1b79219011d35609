#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/MergeConfig.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// The board's catalogue and state. For now it holds only what the features around the board read: the
// item configurations and the notice that a new catalogue was applied.
class MergeModel {
public:
    using ItemConfigPtr = std::shared_ptr<const IItemConfig>;

    virtual ~MergeModel() = default;

    // Raised after a board configuration has been applied.
    Platform::Core::Event<> ItemConfigsUpdated;

    const std::vector<ItemConfigPtr>& ItemConfigs() const { return _itemConfigs; }

    // Replaces the catalogue, then raises ItemConfigsUpdated.
    void SetItemConfigs(std::vector<ItemConfigPtr> itemConfigs);

    // The board configuration of the log-in. Until the board reads its items, groups and rules this keeps
    // the configuration and clears the catalogue, then raises ItemConfigsUpdated.
    void UpdateConfig(std::shared_ptr<const MergeConfig> mergeConfig);
    const std::shared_ptr<const MergeConfig>& Config() const { return _config; }

private:
    std::vector<ItemConfigPtr> _itemConfigs;
    std::shared_ptr<const MergeConfig> _config;
};

} // namespace Quillmoor::Fablegrove::Merge
