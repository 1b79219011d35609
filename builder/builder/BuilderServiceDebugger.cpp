/*
 * Debug options that reset the builder through the service, wholly or to the start of one
 * location, with one option per location rebuilt from the model at start and on each data change.
 */
#include "builder/builder/BuilderServiceDebugger.h"

#include <optional>

namespace Quillmoor::Fablegrove::Builder {

void BuilderServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    if (Model()) {
        _dataChanged = Model()->DataChanged.Subscribe([this] { UpdateState(); });
    }
    UpdateState();
    FG_DEBUG_ACTION(&BuilderServiceDebugger::ResetState);
}

void BuilderServiceDebugger::OnDestroy() {
    AServiceMonoDebugger::OnDestroy();
    _dataChanged.Dispose();
}

void BuilderServiceDebugger::ResetState() {
    if (Service()) {
        Service()->ResetStateAsync(std::nullopt, CancelOnDestroy()).Forget(GetLog());
    }
}

void BuilderServiceDebugger::RestartFromLocation(const std::string& locationId) {
    if (Service()) {
        Service()->ResetStateAsync(locationId, CancelOnDestroy()).Forget(GetLog());
    }
}

void BuilderServiceDebugger::UpdateState() {
    if (!Model()) {
        return;
    }
    const auto locations = Model()->Locations();
    // With no locations the update stops before the removal, so the options of the previous
    // configuration stay listed.
    if (locations.empty()) {
        return;
    }
    // Old options go before new ones are added: left in place, their ids would count as taken
    // below, drop out of _locationOptions and never be removed by a later update.
    for (const auto& name : _locationOptions) {
        RemoveOption(name);
    }
    _locationOptions.clear();
    for (const auto& location : locations) {
        const std::string id = location->Id();
        // A name the component already shows is refused by the base (and logged); it is not ours to remove.
        const bool taken = Options().contains(id);
        AddOption([this, id] { RestartFromLocation(id); }, id);
        if (!taken && Options().contains(id)) {
            _locationOptions.push_back(id);
        }
    }
}

} // namespace Quillmoor::Fablegrove::Builder
