#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// A booster as the item info panel reads it: its id (the catalogue id of its board item) and the name of
// the info dialog the panel opens for it.
class IReadOnlyMergeBooster {
public:
    virtual ~IReadOnlyMergeBooster() = default;

    virtual const std::string& Id() const = 0;
    virtual const std::string& InfoDialog() const = 0;
};

// A booster item's effect on the cell it is dropped on. A booster that refuses changes nothing.
class IMergeBooster : public IReadOnlyMergeBooster {
public:
    using CellList = std::vector<std::int32_t>;

    // `fromCell` is the booster's own cell, `toCell` the drop target; `affected` receives the cells the
    // booster changed when it names any (it stays absent otherwise).
    virtual bool TryApply(std::int32_t fromCell, std::int32_t toCell, std::optional<CellList>& affected) = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
