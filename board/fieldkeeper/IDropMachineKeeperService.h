#pragma once

#include "board/fieldkeeper/IMergeKeeperService.h"

namespace Quillmoor::Fablegrove::FieldKeeper {

// The field keeper as the drop machine uses it: its rules reweight the machine's variants (there is no
// source item). Optional: without it, the variants are picked as configured.
class IDropMachineKeeperService {
public:
    virtual ~IDropMachineKeeperService() = default;

    virtual DropVariantList ApplyToMachineDrop(const DropVariantList& dropVariants) = 0;
};

} // namespace Quillmoor::Fablegrove::FieldKeeper
