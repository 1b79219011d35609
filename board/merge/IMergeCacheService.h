#pragma once

#include "board/merge/ItemModifier.h"

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

class AMergeItemAssetView;
class MergeItemView;

// The pooled views of the board screen: the board's item views, the graphic of an item and the overlays of
// its modifiers. What is handed out is the caller's until it is given back.
class IMergeCacheService {
public:
    virtual ~IMergeCacheService() = default;

    // An item view from the pool, active, taking touches.
    virtual MergeItemView& GetItemView() = 0;
    // The graphic of the item (its icon or its animated form), inside the overlay of its modifier when it
    // has one; null, with the reason logged, when there is none to show.
    virtual AMergeItemAssetView* GetItemAssetView(const std::string& id, ItemModifier modifier,
                                                  std::int32_t modifierLevel, bool isAnimation) = 0;
    virtual void Release(MergeItemView& itemView) = 0;
    // Nothing for null.
    virtual void Release(AMergeItemAssetView* itemAssetView) = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
