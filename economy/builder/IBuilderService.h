#pragma once

#include "economy/builder/BuilderMode.h"
#include "platform/core/Event.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <string>

namespace Quillmoor::Fablegrove::Builder {

// The builder's commands, for the screens and the star panel.
class IBuilderService {
public:
    virtual ~IBuilderService() = default;

    // Raised with the new mode after it changed.
    Platform::Core::Event<BuilderMode> ModeChanged;

    virtual BuilderMode Mode() const = 0;
    // Reveal is refused while the current location is completed and its reward collected: nothing is left
    // to buy.
    virtual void SetMode(BuilderMode mode) = 0;

    // Buys the block on the server and applies the reply. A failure (only a cancellation or a restart ends
    // the call) reaches the caller before anything local changed.
    virtual Platform::Tasks::Task<> CompleteBlockAsync(std::string locationId, std::string milestoneId,
                                                       std::string blockId,
                                                       Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Claims the completed location's reward on the server and moves on to the location the reply names.
    virtual Platform::Tasks::Task<> CollectLocationRewardsAsync(std::string locationId,
                                                                Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
