#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "platform/core/Event.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/ADialogAnimationView.h"
#include "presentation/dialogs/DialogIconView.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogTimerView.h"

#include <functional>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Dialogs {

namespace Detail {
// What a dialog view finds and learns while it runs; a copy starts without it.
struct DialogViewRuntime {
    Platform::Engine::Ref<DialogTextView> dialogTextView;
    Platform::Engine::Ref<DialogIconView> dialogIconView;
    Platform::Engine::Ref<DialogTimerView> dialogTimerView;
    std::vector<Platform::Engine::Ref<ADialogAnimationView>> dialogAnimationViews;
    std::optional<Platform::Tasks::CancellationTokenSource> cancelAnimation;
    bool isStarted = false;
    bool isInputActive = false;
    bool isPendingToOpen = false;
    bool wasOpened = false;
};
} // namespace Detail

// The view on a dialog template's root. Input stays locked except while the dialog is open; the dialog
// service and the handles follow it through DoBeforeCloseAnimation and CloseAnimationFinished.
// Dialogs with their own view derive through Platform::Engine::ComponentT<MyDialogView, DialogView>.
class DialogView : public Platform::Engine::ComponentT<DialogView, Common::AView> {
public:
    ~DialogView() override = default;

    // Set by whoever builds the dialog template (app/GameSetup.cpp for the game, fixtures in tests).
    Audio::AudioClipPtr SfxOpen;
    Audio::AudioClipPtr SfxClose;
    // Found on the same object when unset.
    Platform::Engine::Ref<Platform::Engine::CanvasGroup> InputGroup;

    // Set by the dialog's owner; called first when the dialog closes.
    Platform::Engine::PerInstance<std::function<void()>> Closed;
    // Set by the owner; awaited while the dialog closes.
    Platform::Engine::PerInstance<std::function<Platform::Tasks::Task<>()>> ClosedAsync;

    // Just before the close sound and animation.
    Platform::Engine::PerInstance<Platform::Core::Event<>> DoBeforeCloseAnimation;
    // When the close sequence has ended, and when the view is destroyed.
    Platform::Engine::PerInstance<Platform::Core::Event<>> CloseAnimationFinished;

    DialogTextView* GetDialogTextView() const { return _runtime.dialogTextView.Get(); }
    DialogIconView* GetDialogIconView() const { return _runtime.dialogIconView.Get(); }
    DialogTimerView* GetDialogTimerView() const { return _runtime.dialogTimerView.Get(); }

    virtual void Open();
    virtual void Close();
    virtual void SetInputActive(bool active);
    bool IsInputActive() const noexcept { return _runtime.isInputActive; }
    bool IsStarted() const noexcept { return _runtime.isStarted; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual Platform::Tasks::Task<> OnClosedAsync();
    virtual Platform::Tasks::Task<> PlayOpenAnimationAsync();
    virtual Platform::Tasks::Task<> PlayCloseAnimationAsync();
    Platform::Tasks::Task<>
        PlayAnimationsAsync(Platform::Tasks::Task<> (ADialogAnimationView::*play)(Platform::Tasks::CancellationToken));
    // Clears the owner's callbacks and the close handlers.
    virtual void Reset();

private:
    static Platform::Tasks::Task<> OpenSequenceAsync(Platform::Engine::Ref<DialogView> self);
    static Platform::Tasks::Task<> CloseSequenceAsync(Platform::Engine::Ref<DialogView> self, bool wasOpened);
    // The owner's close handlers and the close animation; the first failure ends them.
    static Platform::Tasks::Task<> CloseStepsAsync(Platform::Engine::Ref<DialogView> self, bool wasOpened);
    Platform::Tasks::CancellationToken ReplaceAnimationSource();
    void RaiseSafe(const Platform::Core::Event<>& handlers) const;
    void PlaySafe(const Audio::AudioClipPtr& clip) const;

    Platform::Engine::PerInstance<Detail::DialogViewRuntime> _runtime;
};

// A dialog filled from a data record before it opens.
template <class T>
class DialogViewT : public DialogView {
public:
    using DataType = T;

    const T& DialogData() const { return _dialogData; }
    // Overrides call the base first.
    virtual void SetDialogData(T data) { _dialogData = std::move(data); }

private:
    T _dialogData{};
};

} // namespace Quillmoor::Fablegrove::Dialogs
