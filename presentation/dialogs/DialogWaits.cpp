/*
 * Waits for a dialog's disposal or the token's cancellation, whichever comes first.
 */
#include "presentation/dialogs/DialogWaits.h"

#include "platform/tasks/Task.h"
#include "platform/tasks/WhenAll.h"

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

Task<> WaitForDisposeOrCancelAsync(std::shared_ptr<IDialogHandle> handle,
                                   Platform::Tasks::CancellationToken cancellationToken) {
    TaskCompletionSource<> cancelled;
    auto registration = cancellationToken.Register([cancelled]() mutable { cancelled.TrySetCanceled(); });
    auto first = Platform::Tasks::WhenAny(handle->WaitForDisposeAsync(), cancelled.Task());
    // WhenAny itself succeeds whichever task finishes first, and that task's result is not
    // awaited, so cancellation does not throw here.
    co_await first;
}

} // namespace Quillmoor::Fablegrove::Dialogs
