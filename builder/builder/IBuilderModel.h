#pragma once

#include "builder/builder/IBlock.h"
#include "builder/builder/ILocation.h"
#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

// The builder as the screens, the lobby and the debug panel read it. Events are raised after the change.
class IBuilderModel {
public:
    virtual ~IBuilderModel() = default;

    // The current location, or the flags of its milestones and blocks, changed.
    Platform::Core::Event<> DataChanged;
    // This block was just built (its flag set by a purchase).
    Platform::Core::Event<std::shared_ptr<const IBlock>> BlockCompleted;

    // A new list on every call, in the order of play.
    virtual std::vector<std::shared_ptr<const ILocation>> Locations() const = 0;
    // The location the builder screen shows; null only without locations.
    virtual std::shared_ptr<const ILocation> CurrentLocation() const = 0;
    // The location after the current one; null when it is the last.
    virtual std::shared_ptr<const ILocation> NextLocation() const = 0;
    virtual bool IsFirstLocation() const = 0;
};

} // namespace Quillmoor::Fablegrove::Builder
