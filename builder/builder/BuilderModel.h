#pragma once

#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderState.h"
#include "builder/builder/EntityLookup.h"
#include "builder/builder/IBuilderModel.h"
#include "builder/builder/Location.h"
#include "platform/di/Types.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

// The builder's configuration from log-in to shutdown, with the client-side flags of its blocks and
// locations kept in step with the state the server sends, and the choice of the current location. Written
// by the builder service only. The server describes the active location alone, so only the current
// location's flags follow it; the others keep what they were last set to.
class BuilderModel final : public IBuilderModel {
public:
    using Interfaces = Platform::Di::Types<IBuilderModel>;

    std::vector<std::shared_ptr<const ILocation>> Locations() const override;
    std::shared_ptr<const ILocation> CurrentLocation() const override { return _currentLocation; }
    std::shared_ptr<const ILocation> NextLocation() const override;
    bool IsFirstLocation() const override;

    // Adopts the configuration's own location objects and merges the state's active location. Both are
    // required (ArgumentNullException); a repeated location id is an ArgumentException.
    void SetData(std::shared_ptr<BuilderConfig> config, std::shared_ptr<BuilderState> state);
    // Merges the active location's state from a server reply (none: choose the current location anew).
    void UpdateState(const LocationState* locationState);
    // Clears every flag of every location, then merges the state's active location.
    void ResetState(const BuilderState* state);
    // One block's flag; raises BlockCompleted when it changed. Unknown ids are logged and change nothing.
    void UpdateBlockState(const std::string& locationId, const std::string& milestoneId, const std::string& blockId,
                          bool isCompleted);

    bool TryGetLocation(const std::string& id, std::shared_ptr<Location>& location) const;
    const std::shared_ptr<Location>& CurrentLocationRecord() const { return _currentLocation; }

private:
    // The first location not both completed and collected, else the last one.
    std::shared_ptr<Location> ChooseCurrentLocation() const;
    // Copies the state's flags into `location`; true when one changed.
    static bool CopyFlags(Location& location, const LocationState& state);

    std::vector<std::shared_ptr<Location>> _locations;
    Detail::EntityMap<Location> _locationMap;
    std::shared_ptr<Location> _currentLocation;
};

} // namespace Quillmoor::Fablegrove::Builder
