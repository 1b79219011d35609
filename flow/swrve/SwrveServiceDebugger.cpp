/*
 * Shows the library's id in a debug row, empty while there is no service or the library has not
 * started; an edit only raises a change of "Id".
 */
#include "flow/swrve/SwrveServiceDebugger.h"

namespace Quillmoor::Fablegrove::Swrve {

void SwrveServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    FG_DEBUG_VALUE(&SwrveServiceDebugger::Id, &SwrveServiceDebugger::SetId);
}

std::string SwrveServiceDebugger::Id() const {
    if (!Service()) {
        return {};
    }
    return Service()->UserId().value_or("");
}

void SwrveServiceDebugger::SetId(std::string) {
    OnPropertyChanged("Id");
}

} // namespace Quillmoor::Fablegrove::Swrve
