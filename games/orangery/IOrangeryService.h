#pragma once

#include "platform/core/Event.h"
#include "platform/tasks/Task.h"

namespace Quillmoor::Fablegrove::Games::Orangery {

// The orangery's commands as its views use them: the playfield reports every catch and every hit, the
// booster buttons ask for their boosters.
class IOrangeryService {
public:
    virtual ~IOrangeryService() = default;

    // The level has ended: every flower and every falling wasp or spider is to disappear.
    Platform::Core::Event<> DestroyAllObjects;

    // Each asks the game container for its booster and answers whether the use was granted and applied.
    virtual Platform::Tasks::Task<bool> MagnetActivate() = 0;
    virtual Platform::Tasks::Task<bool> WaspDestroy() = 0;
    virtual Platform::Tasks::Task<bool> HealthAdd() = 0;
    // One life lost.
    virtual void PlayerHealthDecrease() = 0;
    // One flower caught.
    virtual void FlowerCountIncrease() = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
