#include "board/merge/MergeModel.h"

namespace Quillmoor::Fablegrove::Merge {

void MergeModel::SetItemConfigs(std::vector<ItemConfigPtr> itemConfigs) {
    _itemConfigs = std::move(itemConfigs);
    ItemConfigsUpdated.Raise();
}

} // namespace Quillmoor::Fablegrove::Merge
