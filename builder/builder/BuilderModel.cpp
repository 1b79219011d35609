/*
 * Holds the builder's locations and decides which one is current. `SetData` replaces the whole
 * set, then hands over to `UpdateState`, which copies the server's flags into the location objects
 * and picks the current one; `ResetState` clears the flags first and takes the same path. These
 * raise `DataChanged`, while a change to a single block raises `BlockCompleted` and leaves the
 * current location alone.
 */
#include "builder/builder/BuilderModel.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Quillmoor::Fablegrove::Builder {

std::vector<std::shared_ptr<const ILocation>> BuilderModel::Locations() const {
    return {_locations.begin(), _locations.end()};
}

// With locations A, B, C and B current the answer is C; with C current, or no current location, it
// is null.
std::shared_ptr<const ILocation> BuilderModel::NextLocation() const {
    const auto current = std::find(_locations.begin(), _locations.end(), _currentLocation);
    if (current == _locations.end() || std::next(current) == _locations.end()) {
        return nullptr;
    }
    return *std::next(current);
}

bool BuilderModel::IsFirstLocation() const {
    // The empty check comes first because `front()` on an empty vector is undefined.
    return !_locations.empty() && _locations.front() == _currentLocation;
}

void BuilderModel::SetData(std::shared_ptr<BuilderConfig> config, std::shared_ptr<BuilderState> state) {
    if (!config) {
        throw Platform::Core::ArgumentNullException("config");
    }
    if (!state) {
        throw Platform::Core::ArgumentNullException("state");
    }
    // Built in a local map so that a failure, such as a repeated id, leaves the present locations
    // and current choice untouched.
    Detail::EntityMap<Location> map;
    try {
        map = Detail::MapById(config->Locations(), "location");
    } catch (const std::exception& error) {
        throw Platform::Core::ArgumentException(error.what(), "config");
    }
    // The old objects go with their flags.
    _locations = config->Locations();
    _locationMap = std::move(map);
    // With no previous location, the update below sees a change whichever location it picks, so
    // new data is always announced.
    _currentLocation.reset();
    UpdateState(state->ActiveLocation.get());
}

void BuilderModel::UpdateState(const LocationState* locationState) {
    std::shared_ptr<Location> location;
    const bool known = locationState && !locationState->Id.empty() && TryGetLocation(locationState->Id, location);
    if (!known) {
        // Nothing of an unknown state is taken; the choice is announced even when it stays the same.
        _currentLocation = ChooseCurrentLocation();
        DataChanged.Raise();
        return;
    }
    // Flags are copied before the current location is switched and the event raised, so handlers
    // see both in their new state.
    const bool changed = CopyFlags(*location, *locationState);
    const auto previous = std::exchange(_currentLocation, location);
    if (changed || previous != _currentLocation) {
        DataChanged.Raise();
    }
}

void BuilderModel::ResetState(const BuilderState* state) {
    // `UpdateState` touches only the location the state names, so the flags of all the others have
    // to be cleared here.
    for (const auto& location : _locations) {
        location->UpdateState(false);
        for (const auto& milestone : location->MilestoneRecords()) {
            for (const auto& block : milestone->BlockRecords()) {
                block->UpdateState(false);
            }
        }
    }
    UpdateState(state ? state->ActiveLocation.get() : nullptr);
}

void BuilderModel::UpdateBlockState(const std::string& locationId, const std::string& milestoneId,
                                    const std::string& blockId, bool isCompleted) {
    std::shared_ptr<Location> location;
    std::shared_ptr<Milestone> milestone;
    std::shared_ptr<Block> block;
    // Each lookup relies on the one before it, and the chain stops at the first id that is not
    // found; the call then changes nothing.
    if (!TryGetLocation(locationId, location) || !location->TryGetMilestone(milestoneId, milestone) ||
        !milestone->TryGetBlock(blockId, block)) {
        return;
    }
    // Repeating the value a block already has raises no event.
    if (block->UpdateState(isCompleted)) {
        BlockCompleted.Raise(block);
    }
}

bool BuilderModel::TryGetLocation(const std::string& id, std::shared_ptr<Location>& location) const {
    return Detail::TryGetEntity(_locationMap, id, location, "location");
}

std::shared_ptr<Location> BuilderModel::ChooseCurrentLocation() const {
    // A location stays open until its reward is collected too: if A is built and collected but B
    // is only built, B is chosen.
    const auto open = std::find_if(_locations.begin(), _locations.end(), [](const auto& location) {
        return !(location->IsCompleted() && location->IsRewardCollected());
    });
    if (open != _locations.end()) {
        return *open;
    }
    // Everything is built and collected: the last location stays.
    return _locations.empty() ? nullptr : _locations.back();
}

// Merges rather than replaces: a milestone or block the state does not mention keeps its flag. If
// the state lists only the second of two blocks, the first stays as it was. Returns whether at
// least one flag changed.
bool BuilderModel::CopyFlags(Location& location, const LocationState& state) {
    bool changed = location.UpdateState(state.IsRewardCollected);
    for (const auto& milestone : location.MilestoneRecords()) {
        const auto milestoneState = state.Milestones.find(milestone->Id());
        if (milestoneState == state.Milestones.end()) {
            continue;
        }
        for (const auto& block : milestone->BlockRecords()) {
            const auto blockState = milestoneState->second.Blocks.find(block->Id());
            // No early exit after a change, since the remaining blocks still need their flags.
            if (blockState != milestoneState->second.Blocks.end() && block->UpdateState(blockState->second.IsCompleted)) {
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace Quillmoor::Fablegrove::Builder
