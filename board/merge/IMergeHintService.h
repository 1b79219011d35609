#pragma once

#include "platform/core/Event.h"
#include "platform/tasks/CancellationToken.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// The hints of the board as the board view sees them: after a while without a move the hint service names
// cells that merge, and the view marks them until the hint's token ends.
class IMergeHintService {
public:
    using CellList = std::vector<std::int32_t>;

    virtual ~IMergeHintService() = default;

    // The cells to mark (the service reuses its list for the next hint) and the token that ends this hint.
    Platform::Core::Event<const std::optional<CellList>&, Platform::Tasks::CancellationToken> CellsHinted;

    // Starts the wait for the next hint again; -1 for no selected cell.
    virtual void ScheduleHint(std::int32_t selectedIndex) = 0;
    virtual void CancelHint() = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
