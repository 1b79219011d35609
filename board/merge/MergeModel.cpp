#include "board/merge/MergeModel.h"

namespace Quillmoor::Fablegrove::Merge {

void MergeModel::SetItemConfigs(std::vector<ItemConfigPtr> itemConfigs) {
    _itemConfigs = std::move(itemConfigs);
    ItemConfigsUpdated.Raise();
}

void MergeModel::UpdateConfig(std::shared_ptr<const MergeConfig> mergeConfig) {
    _config = std::move(mergeConfig);
    SetItemConfigs({});
}

} // namespace Quillmoor::Fablegrove::Merge
