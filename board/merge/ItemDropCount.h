/*
 * A weight and a count bound to JSON fields and exposed read-only through the interface; both are
 * 0 until a read fills them.
 */
#pragma once

#include "board/merge/IItemDropCount.h"
#include "platform/json/Json.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Merge {

// {"weight", "count"}.
class ItemDropCount final : public IItemDropCount {
public:
    std::int32_t Weight() const override { return _weight; }
    std::int32_t Count() const override { return _count; }

private:
    std::int32_t _weight = 0;
    std::int32_t _count = 0;

    FG_JSON_FIELDS(ItemDropCount, FG_FIELD_NAMED(_weight, "weight"), FG_FIELD_NAMED(_count, "count"))
};

} // namespace Quillmoor::Fablegrove::Merge
