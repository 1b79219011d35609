/*
 * Carries one dialog from its template to an open view and back. OpenDialogAsync uses a template
 * in memory directly or awaits a load, which PreloadTemplate may have started earlier, then
 * instantiates and opens the view. Dispose completes the waiters, destroys the view and gives the
 * load back. The load task stays in _load throughout, because both the opening and the release
 * read it.
 */
#include "presentation/dialogs/DialogHandle.h"

#include "framework/logging/LogManager.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"

#include <variant>

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Assets::AssetHandle;
using Platform::Engine::GameObject;
using Platform::Engine::Ref;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;

DialogHandle::DialogHandle(InstantiateFunc instantiateFunc, DialogAsset asset)
    : _log(LogManager::GetLogger(LogChannels::UI)), _asset(std::move(asset)),
      _instantiateFunc(std::move(instantiateFunc)) {}

DialogHandle::~DialogHandle() {
    // A handle dropped without disposal (the service went first) still gives its template back.
    if (!_isDisposed) {
        _loadSource.Cancel();
        ReleaseTemplate();
    }
}

// Also null when the asset is of this kind but its object is gone; the opening then finds no
// address either and throws.
GameObject* DialogHandle::TemplateInMemory() const {
    const auto* templateObject = std::get_if<Ref<GameObject>>(&_asset);
    return templateObject ? templateObject->Get() : nullptr;
}

const std::string* DialogHandle::LoadAddress() const {
    // A reference is loaded by its address so that each dialog holds a load of its own.
    if (const auto* reference = std::get_if<Platform::Assets::AssetReference>(&_asset)) {
        return reference->RuntimeKeyIsValid() ? &reference->Address() : nullptr;
    }
    if (const auto* address = std::get_if<std::string>(&_asset)) {
        return address->empty() ? nullptr : address;
    }
    return nullptr;
}

bool DialogHandle::IsTemplateLoading() const noexcept {
    return _load.has_value() && !_load->IsCompleted();
}

void DialogHandle::LoadTemplateInternal() {
    // Without an address _load stays empty, which is how both callers notice that there is no
    // source.
    if (const auto* address = LoadAddress()) {
        _load = Platform::Assets::Addressables::LoadAssetAsync<GameObject>(*address, _loadSource.Token());
    }
}

void DialogHandle::PreloadTemplate() {
    if (TemplateInMemory() || _load) {
        return;
    }
    LoadTemplateInternal();
    if (!_load) {
        _log.Error("No template or valid asset source is set for the dialog");
    }
}

// The handle is taken by value so that the coroutine keeps it alive across its waits, even if the
// caller drops it.
Task<> DialogHandle::OpenDialogAsync(std::shared_ptr<DialogHandle> self, CancellationToken token) {
    if (self->_isDisposed) {
        throw Platform::Core::ObjectDisposedException("The dialog handle was disposed before it opened");
    }
    if (self->TemplateInMemory()) {
        if (self->LoadDependencies) {
            auto dependencies = self->LoadDependencies(token);
            co_await dependencies;
        }
        token.ThrowIfCancellationRequested();
        self->InstantiateTemplate(*self->TemplateInMemory());
        self->OpenDialog();
        co_return;
    }
    if (!self->_load) {
        self->LoadTemplateInternal();
    }
    if (!self->_load) {
        throw Platform::Core::InvalidOperationException("No template or valid asset source is set for the dialog");
    }
    // The caller's token ends this handle's load: a cancelled opening disposes the handle anyway.
    auto source = self->_loadSource;
    auto registration = token.Register([source]() mutable { source.Cancel(); });
    // A copy is awaited, so _load still holds the result for ReleaseTemplate.
    auto load = *self->_load;
    // The dependencies start with the template still loading, and both are awaited.
    std::optional<Task<>> dependencies;
    if (self->LoadDependencies) {
        dependencies = self->LoadDependencies(token);
    }
    auto loaded = co_await load;
    if (dependencies) {
        co_await *dependencies;
    }
    // Both checks follow the last wait and precede the view's creation. A view made after Dispose
    // would never be destroyed by this handle, since a second Dispose returns at once.
    token.ThrowIfCancellationRequested();
    if (self->_isDisposed) {
        throw Platform::Core::ObjectDisposedException("The dialog handle was disposed while it was loading");
    }
    self->InstantiateTemplate(*loaded.Result());
    self->OpenDialog();
}

void DialogHandle::InstantiateTemplate(const GameObject& templateObject) {
    auto& view = _instantiateFunc(templateObject);
    // Stored before activation, so that Dispose can still find and destroy the view if activating
    // it throws.
    _instance = &view;
    view.GetGameObject().SetActive(true);
}

void DialogHandle::OpenDialog() {
    auto* view = _instance.Get();
    if (!view) {
        throw Platform::Core::InvalidOperationException("The dialog's view is gone before it could open");
    }
    // A view that is not active in the hierarchy ignores Open and would hold its place forever.
    if (!view->GetGameObject().ActiveInHierarchy()) {
        throw Platform::Core::InvalidOperationException("The dialog '" + view->GetGameObject().Name() +
                                                        "' was placed under an inactive parent");
    }
    // Subscribed before DoBeforeOpen and Open, so a close started from either of them still
    // reaches the waiters.
    _closeSubscription = view->DoBeforeCloseAnimation.Subscribe([this] { OnDoBeforeCloseAnimation(); });
    if (DoBeforeOpen) {
        DoBeforeOpen(*view);
    }
    // Looked up again because DoBeforeOpen may have destroyed the view.
    if (auto* current = _instance.Get()) {
        current->Open();
    }
}

void DialogHandle::OnDoBeforeCloseAnimation() {
    if (_waitForClose) {
        _waitForClose->TrySetResult();
    }
}

Task<> DialogHandle::WaitForDisposeAsync() {
    if (!_waitForDispose) {
        // The source is made on the first request and shared by later ones. Dispose completes it
        // only if it already exists, so one made afterwards has to be completed here.
        _waitForDispose.emplace();
        if (_isDisposed) {
            _waitForDispose->TrySetResult();
        }
    }
    return _waitForDispose->Task();
}

Task<> DialogHandle::WaitForCloseAnimationStartAsync() {
    if (!_waitForClose) {
        _waitForClose.emplace();
        if (_isDisposed) {
            _waitForClose->TrySetResult();
        }
    }
    return _waitForClose->Task();
}

void DialogHandle::Dispose() {
    if (_isDisposed) {
        return;
    }
    // Set first, so that a nested call coming from a waiter or from the view's destruction returns
    // at once.
    _isDisposed = true;
    _closeSubscription.Dispose();
    // A dialog disposed without a close animation must not leave this wait hanging; if the
    // animation had already begun, the second attempt changes nothing.
    if (_waitForClose) {
        _waitForClose->TrySetResult();
    }
    if (_waitForDispose) {
        _waitForDispose->TrySetResult();
    }
    if (auto* view = _instance.Get()) {
        Platform::Engine::Destroy(view->GetGameObject());
    }
    _loadSource.Cancel();
    ReleaseTemplate();
}

void DialogHandle::ReleaseTemplate() {
    // Only a load that succeeded has a handle to give back; one still running, failed or cancelled
    // is left alone.
    if (_load && _load->IsCompletedSuccessfully()) {
        const auto& handle = _load->Result();
        if (handle.IsValid()) {
            handle.Release();
        }
    }
}

} // namespace Quillmoor::Fablegrove::Dialogs
