/*
 * Runs a numbered action through the owner's synchronous handler, then the asynchronous one, with
 * input locked meanwhile. Afterwards the dialog closes or unlocks again, even if a handler failed,
 * which is only logged.
 */
#include "presentation/dialogs/GenericDialogView.h"

#include "platform/tasks/Outcome.h"

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Tasks::Task;

void GenericDialogView::PerformAction(std::int32_t actionId) {
    PerformActionAsync(Platform::Engine::Ref<GenericDialogView>(this), actionId).Forget(GetLog());
}

Task<> GenericDialogView::OnActionPerformedAsync(std::int32_t actionId) {
    if (ActionPerformedAsync) {
        return ActionPerformedAsync(actionId);
    }
    return Platform::Tasks::CompletedTask();
}

Task<> GenericDialogView::PerformActionAsync(Platform::Engine::Ref<GenericDialogView> self, std::int32_t actionId) {
    self->SetInputActive(false);
    const auto performed = co_await Platform::Tasks::Outcome(RunActionHandlersAsync(self, actionId));
    if (performed.Error()) {
        GetLog().Exception(performed.Error());
    }
    if (!self) {
        co_return;
    }
    // Read after the handlers, so a handler can set it to false to keep the dialog open.
    if (self->CloseOnActionPerformed) {
        self->Close();
    } else {
        self->SetInputActive(true);
    }
}

Task<> GenericDialogView::RunActionHandlersAsync(Platform::Engine::Ref<GenericDialogView> self,
                                                 std::int32_t actionId) {
    if (self->ActionPerformed) {
        self->ActionPerformed(actionId);
    }
    // The first handler may have destroyed the view.
    if (self) {
        auto performed = self->OnActionPerformedAsync(actionId);
        co_await performed;
    }
}

// Runs when a close sequence ends and on destruction, so one opening's handlers do not carry over
// to the next.
void GenericDialogView::Reset() {
    ActionPerformed = nullptr;
    ActionPerformedAsync = nullptr;
    CloseOnActionPerformed = true;
    DialogView::Reset();
}

} // namespace Quillmoor::Fablegrove::Dialogs
