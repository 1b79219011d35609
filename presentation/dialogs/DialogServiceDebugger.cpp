/*
 * Registers a debug action that shows an information dialog with the component's own texts,
 * provided the service is there.
 */
#include "presentation/dialogs/DialogServiceDebugger.h"

namespace Quillmoor::Fablegrove::Dialogs {

void DialogServiceDebugger::Start() {
    AServiceMonoDebugger::Start();
    FG_DEBUG_ACTION(&DialogServiceDebugger::ShowInfoDialog);
}

void DialogServiceDebugger::ShowInfoDialog() {
    if (Service()) {
        Service()->ShowInfoDialog(Title, Description);
    }
}

} // namespace Quillmoor::Fablegrove::Dialogs
