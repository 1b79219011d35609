#pragma once

#include "builder/builder/EntityLookup.h"
#include "builder/builder/Location.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

// Every location in the order of play, as the game server sends it with the log-in and builder replies.
// Reading it keys every list by id; a repeated id within one list, or an entry without an id, fails the
// whole read, so there is never a partial configuration.
class BuilderConfig final {
public:
    const std::vector<std::shared_ptr<Location>>& Locations() const { return _locations; }
    bool TryGetLocation(const std::string& id, std::shared_ptr<Location>& location) const;

private:
    void OnJsonRead();

    std::vector<std::shared_ptr<Location>> _locations;
    Detail::EntityMap<Location> _locationMap;

    FG_JSON_FIELDS(BuilderConfig, FG_FIELD_NAMED(_locations, "locations"))
};

} // namespace Quillmoor::Fablegrove::Builder
