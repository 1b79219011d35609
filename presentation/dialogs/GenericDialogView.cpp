#include "presentation/dialogs/GenericDialogView.h"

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
    std::exception_ptr error;
    try {
        if (self->ActionPerformed) {
            self->ActionPerformed(actionId);
        }
        if (self) {
            auto performed = self->OnActionPerformedAsync(actionId);
            co_await performed;
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        GetLog().Exception(error);
    }
    if (!self) {
        co_return;
    }
    if (self->CloseOnActionPerformed) {
        self->Close();
    } else {
        self->SetInputActive(true);
    }
}

void GenericDialogView::Reset() {
    ActionPerformed = nullptr;
    ActionPerformedAsync = nullptr;
    CloseOnActionPerformed = true;
    DialogView::Reset();
}

} // namespace Quillmoor::Fablegrove::Dialogs
