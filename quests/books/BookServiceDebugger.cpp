/*
 * Registers the server reset as a debug action, which does nothing without a service and logs a
 * failed request.
 */
#include "quests/books/BookServiceDebugger.h"

namespace Quillmoor::Fablegrove::Books {

void BookServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    FG_DEBUG_ACTION(&BookServiceDebugger::ResetState);
}

void BookServiceDebugger::ResetState() {
    if (Service()) {
        Service()->ResetStateAsync(CancelOnDestroy()).Forget(GetLog());
    }
}

} // namespace Quillmoor::Fablegrove::Books
