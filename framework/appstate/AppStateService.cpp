/*
 * Turns a reference count into a modal flag with change events. The dialog count's changes pass
 * through OnActiveDialogsChanged to SetIsModal, which is also open to direct callers. StateChanged
 * is raised only for the first reference taken and the last one released.
 */
#include "framework/appstate/AppStateService.h"

#include "framework/logging/LogManager.h"

#include <fmt/format.h>

namespace Quillmoor::Fablegrove::AppState {

AppStateService::AppStateService(std::shared_ptr<Dialogs::IActiveDialogs> dialogService)
    : _log(LogManager::GetLogger(LogChannels::UI)), _dialogService(std::move(dialogService)) {}

void AppStateService::Initialize() {
    AService::Initialize();
    _dialogsSubscription = _dialogService->ActiveDialogsChanged.Subscribe(
        [this](std::int32_t previous, std::int32_t current) { OnActiveDialogsChanged(previous, current); });
}

void AppStateService::Dispose() {
    AService::Dispose();
    _dialogsSubscription.Dispose();
}

// Dialogs share one reference: counts going 0, 1, 2, 1, 0 take it at the first step and release it
// at the last.
void AppStateService::OnActiveDialogsChanged(int previous, int current) {
    if (previous == 0 && current == 1) {
        SetIsModal(true);
    } else if (previous == 1 && current == 0) {
        SetIsModal(false);
    }
}

// The count moves before the event, so a handler that reads IsModal sees the new state. A false at
// zero changes nothing, which keeps the count from going negative.
void AppStateService::SetIsModal(bool value) {
    const int before = _modalRefCount;
    if (value) {
        ++_modalRefCount;
        if (before == 0) {
            StateChanged.Raise(true);
        }
    } else if (_modalRefCount > 0) {
        --_modalRefCount;
        if (_modalRefCount == 0) {
            StateChanged.Raise(false);
        }
    }
    _log.Info(fmt::format("Is modal: {0}, ref: {1}->{2}", IsModal() ? "True" : "False", before, _modalRefCount));
}

} // namespace Quillmoor::Fablegrove::AppState
