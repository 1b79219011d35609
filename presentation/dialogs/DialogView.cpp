/*
 * Takes a dialog view from opening to its last close event. Awake gathers the parts and locks
 * input; Open starts the opening sequence, or leaves a flag for Start if that has not run yet.
 * Close locks input, calls the owner's callbacks, raises DoBeforeCloseAnimation, plays the close
 * effects, then raises CloseAnimationFinished and clears the handlers. The sequences are static
 * coroutines that hold a Ref instead of `this`, and test it again after waits and callbacks, since
 * the view may be destroyed in between.
 */
#include "presentation/dialogs/DialogView.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"
#include "presentation/dialogs/ADialogAnimationView.h"
#include "presentation/dialogs/DialogIconView.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogTimerView.h"

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Engine::Ref;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;

void DialogView::Awake() {
    auto& object = GetGameObject();
    _runtime.dialogAnimationViews.clear();
    for (auto* part : object.GetComponents<ADialogAnimationView>()) {
        _runtime.dialogAnimationViews.emplace_back(part);
    }
    _runtime.dialogTextView = object.GetComponent<DialogTextView>();
    _runtime.dialogIconView = object.GetComponent<DialogIconView>();
    _runtime.dialogTimerView = object.GetComponent<DialogTimerView>();
    if (!InputGroup) {
        InputGroup = object.GetComponent<Platform::Engine::CanvasGroup>();
    }
    SetInputActive(false);
}

void DialogView::Start() {
    AView::Start();
    _runtime.isStarted = true;
    if (_runtime.isPendingToOpen) {
        _runtime.isPendingToOpen = false;
        OpenSequenceAsync(Ref<DialogView>(this)).Forget(GetLog());
    }
}

void DialogView::Open() {
    // On an inactive object the request is dropped, not remembered for a later activation.
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    if (_runtime.isStarted) {
        OpenSequenceAsync(Ref<DialogView>(this)).Forget(GetLog());
    } else {
        _runtime.isPendingToOpen = true;
    }
}

// Clearing the pending flag keeps a later Start from opening a dialog that is already closing.
void DialogView::Close() {
    if (!GetGameObject().ActiveInHierarchy()) {
        return;
    }
    if (_runtime.isInputActive) {
        SetInputActive(false);
    }
    // A dialog closed before it could start still ends, so its handle is disposed; it only skips the
    // sound and animation of a dialog that was never seen.
    _runtime.isPendingToOpen = false;
    CloseSequenceAsync(Ref<DialogView>(this), _runtime.isStarted && _runtime.wasOpened).Forget(GetLog());
}

void DialogView::SetInputActive(bool active) {
    _runtime.isInputActive = active;
    if (InputGroup) {
        InputGroup->SetInteractable(active);
    }
}

Task<> DialogView::OnClosedAsync() {
    if (ClosedAsync) {
        return ClosedAsync();
    }
    return Platform::Tasks::CompletedTask();
}

CancellationToken DialogView::ReplaceAnimationSource() {
    if (_runtime.cancelAnimation.has_value()) {
        Platform::Tasks::CancelAndDispose(*_runtime.cancelAnimation);
    }
    // Linking to the destroy token means that destroying the view cancels its animations too, not
    // just a newer animation.
    _runtime.cancelAnimation.emplace(CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy()));
    return _runtime.cancelAnimation->Token();
}

Task<> DialogView::PlayAnimationsAsync(Task<> (ADialogAnimationView::*play)(CancellationToken)) {
    if (_runtime.dialogAnimationViews.empty()) {
        return Platform::Tasks::CompletedTask();
    }
    // A new animation cancels the one still running.
    auto token = ReplaceAnimationSource();
    // The parts share one token and are awaited together, so the sequence goes on when the slowest
    // has finished. Parts destroyed since Awake are skipped.
    std::vector<Task<>> animations;
    for (const auto& part : _runtime.dialogAnimationViews) {
        if (part) {
            animations.push_back(((*part).*play)(token));
        }
    }
    return Platform::Tasks::WhenAll(animations);
}

Task<> DialogView::PlayOpenAnimationAsync() {
    return PlayAnimationsAsync(&ADialogAnimationView::PlayOpenAnimation);
}

Task<> DialogView::PlayCloseAnimationAsync() {
    return PlayAnimationsAsync(&ADialogAnimationView::PlayCloseAnimation);
}

void DialogView::Reset() {
    Closed = nullptr;
    ClosedAsync = nullptr;
    DoBeforeCloseAnimation.Clear();
    CloseAnimationFinished.Clear();
}

void DialogView::OnDestroy() {
    AView::OnDestroy();
    if (_runtime.cancelAnimation.has_value()) {
        Platform::Tasks::CancelAndDispose(*_runtime.cancelAnimation);
        _runtime.cancelAnimation.reset();
    }
    // Tells those waiting for the close when the view is destroyed before its sequence ends. It
    // must come before Reset, which removes the handlers; after a completed close they are already
    // gone, so they are not told twice.
    RaiseSafe(CloseAnimationFinished);
    Reset();
}

void DialogView::RaiseSafe(const Platform::Core::Event<>& handlers) const {
    handlers.InvokeSafe([](const std::exception_ptr& error) { GetLog().Exception(error); });
}

void DialogView::PlaySafe(const Audio::AudioClipPtr& clip) const {
    if (clip && AudioService()) {
        AudioService()->PlayOneShot(clip);
    }
}

Task<> DialogView::OpenSequenceAsync(Ref<DialogView> self) {
    // Set before the animation is awaited, so a dialog closed while still opening gets its close
    // sound and animation.
    self->_runtime.wasOpened = true;
    self->PlaySafe(self->SfxOpen);
    // Outcome turns a failure into a value, so a broken animation is logged and does not leave the
    // dialog locked.
    const auto opened =
        co_await Platform::Tasks::Outcome(Platform::Tasks::Try(&DialogView::PlayOpenAnimationAsync, self.Get()));
    if (opened.IsFaulted()) {
        GetLog().Exception(opened.Error());
    }
    if (self) {
        self->SetInputActive(true);
    }
}

Task<> DialogView::CloseStepsAsync(Ref<DialogView> self, bool wasOpened) {
    // The owner's callback may destroy the view, hence the test of `self` before the next step.
    if (self->Closed) {
        self->Closed();
    }
    if (self) {
        auto closed = self->OnClosedAsync();
        co_await closed;
    }
    if (self) {
        self->RaiseSafe(self->DoBeforeCloseAnimation);
    }
    if (self && wasOpened) {
        self->PlaySafe(self->SfxClose);
        auto animation = self->PlayCloseAnimationAsync();
        co_await animation;
    }
}

Task<> DialogView::CloseSequenceAsync(Ref<DialogView> self, bool wasOpened) {
    // An exception from Closed or OnClosedAsync skips the remaining steps, including the
    // animation, but is caught here as a value. CloseAnimationFinished is therefore still raised,
    // and those waiting on it are not left hanging.
    const auto closed = co_await Platform::Tasks::Outcome(CloseStepsAsync(self, wasOpened));
    if (closed.IsFaulted()) {
        GetLog().Exception(closed.Error());
    }
    // A view destroyed meanwhile raised CloseAnimationFinished from its destroy hook.
    if (self) {
        self->RaiseSafe(self->CloseAnimationFinished);
        self->Reset();
    }
}

} // namespace Quillmoor::Fablegrove::Dialogs
