#pragma once

#include "platform/engine/Math.h"
#include "platform/tasks/CancellationToken.h"

#include <vector>

namespace Quillmoor::Fablegrove::DropMachine {

// The drop machine as its view uses it.
class IDropMachineService {
public:
    using ScreenPath = std::vector<Platform::Engine::Vector3>;

    virtual ~IDropMachineService() = default;

    // Starts one drop and returns at once; the new item flies in along `fromScreenPath` after
    // `animationDelay` seconds. The drop's failures are logged.
    virtual void DropItems(ScreenPath fromScreenPath, float animationDelay,
                           Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::DropMachine
