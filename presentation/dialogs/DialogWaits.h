#pragma once

#include "presentation/dialogs/IDialogHandle.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Dialogs {

// Ends when the dialog has been disposed, or earlier when the token is cancelled (the owner went away
// while its dialog was open); either way the wait succeeds, so what the owner holds is released after it.
Platform::Tasks::Task<> WaitForDisposeOrCancelAsync(std::shared_ptr<IDialogHandle> handle,
                                                    Platform::Tasks::CancellationToken cancellationToken);

} // namespace Quillmoor::Fablegrove::Dialogs
