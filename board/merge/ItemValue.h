#pragma once

#include "board/merge/IItemValue.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Merge {

// An item id with a count: bag entries, reward items and the item lists of server replies. Written as
// {"id": ..., "count": ...}.
class ItemValue final : public IItemValue {
public:
    ItemValue() = default;
    ItemValue(std::string id, std::int32_t count) : _id(std::move(id)), _count(count) {}

    const std::string& Id() const override { return _id; }
    void SetId(std::string id) { _id = std::move(id); }
    std::int32_t Count() const override { return _count; }
    void SetCount(std::int32_t count) { _count = count; }

private:
    std::string _id;
    std::int32_t _count = 0;

    FG_JSON_FIELDS(ItemValue, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_count, "count"))
};

} // namespace Quillmoor::Fablegrove::Merge
