#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/IItemState.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::FieldKeeper {

struct FieldKeeperItemFilter;

// What the keeper's conditions read of the board and the quests, worked out once per application of the
// rules. A lineup weight is the sum over the chain's items (on the board, or still wanted by the quests)
// of 2 to the power of their tier.
class IFieldKeeperCache {
public:
    virtual ~IFieldKeeperCache() = default;

    virtual std::int32_t FieldLineupWeightsSum() const = 0;
    virtual std::int32_t QuestLineupWeightsSum() const = 0;
    // 0 for a chain without entry.
    virtual std::int32_t GetFieldLineupWeight(const std::string& groupId) const = 0;
    // The board's items that match the filter, counted once per filter and application.
    virtual std::int32_t GetItemCountForFilter(const FieldKeeperItemFilter& itemFilter) = 0;
    virtual std::int32_t GetQuestLineupWeight(const std::string& groupId) const = 0;
    // The item's own catalogue entry, else the board's entry for its id; null for none.
    virtual std::shared_ptr<const Merge::IItemConfig> GetConfig(const Merge::IItemState* itemState) const = 0;
};

} // namespace Quillmoor::Fablegrove::FieldKeeper
