/*
 * Gives read access to the item list of the configuration and instantiates the JSON code for the
 * board's configuration and item records.
 */
#include "board/merge/FieldConfig.h"
#include "board/merge/ItemState.h"
#include "board/merge/MergeConfig.h"
#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Merge {

Platform::Core::ReadOnlyList<const IItemConfig> MergeConfig::Items() const {
    // An absent list reads as an empty one, so callers can loop over it without a check.
    if (!_items) {
        return {};
    }
    return *_items;
}

} // namespace Quillmoor::Fablegrove::Merge

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::ItemState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::FieldStateMap);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::MergeConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::FieldConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::ItemGroup);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Merge::ItemConfig);
