#pragma once

#include "board/merge/IItemState.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Scenario {

// The board's operation log as the board actions record into it, each after the action has changed the
// board: the log reads the resulting cells back from the board model. Cell lists that may be absent are
// optional; an absent list and an empty one are recorded differently.
class IMergeScenarioService {
public:
    using CellList = std::vector<std::int32_t>;

    virtual ~IMergeScenarioService() = default;

    // The item on `from` merged into the one on `to`; `extraDrop` holds the cell of the extra drop, and
    // `activated` the blockers next to the target that lost a level.
    virtual void Merge(std::int32_t from, std::int32_t to, const std::optional<CellList>& extraDrop,
                       const CellList& activated) = 0;
    // The booster on `from` acted on `to`; `affected` are the cells it changed, when it names any.
    virtual void Apply(std::int32_t from, std::int32_t to, const std::optional<CellList>& affected) = 0;
    virtual void Move(std::int32_t from, std::int32_t to) = 0;
    // `soldItem` is the item that was on `from`, which is empty now.
    virtual void Sell(std::int32_t from, const Merge::IItemState& soldItem) = 0;
    virtual void Unlock(std::int32_t from) = 0;
    // `usedItem` is the item that was used up on `from`.
    virtual void Use(std::int32_t from, const Merge::IItemState& usedItem) = 0;
    // The bubble on `from` opened; `extraDrop` holds further cells it filled, when there are any.
    virtual void Activate(std::int32_t from, const std::optional<CellList>& extraDrop) = 0;
    // An item placed on the cell from the debug panel.
    virtual void Drop(std::int32_t cellIndex) = 0;
};

} // namespace Quillmoor::Fablegrove::Scenario
