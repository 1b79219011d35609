#pragma once

#include "board/merge/IItemDropVariant.h"
#include "board/merge/ItemState.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// {"weight", "dropState"}: only a positive weight takes part in a pick; a variant without a drop state
// drops nothing.
class ItemDropVariant final : public IItemDropVariant {
public:
    std::int32_t Weight() const override { return _weight; }
    std::shared_ptr<IItemState> DropState() const override { return _dropState; }

private:
    std::int32_t _weight = 0;
    std::shared_ptr<ItemState> _dropState;

    FG_JSON_FIELDS(ItemDropVariant, FG_FIELD_NAMED(_weight, "weight"), FG_FIELD_NAMED(_dropState, "dropState"))
};

using ItemDropVariantList = std::vector<std::shared_ptr<ItemDropVariant>>;

} // namespace Quillmoor::Fablegrove::Merge
