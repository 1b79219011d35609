#pragma once

#include "framework/logging/Log.h"
#include "platform/assets/AssetHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/DialogAsset.h"
#include "presentation/dialogs/DialogView.h"
#include "presentation/dialogs/IDialogHandle.h"

#include <functional>
#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Dialogs {

// One requested dialog from the request to its end: loads the template (one counted load per handle, so
// dialogs sharing a template never release each other's), instantiates and opens the view; Dispose
// destroys the view and releases the template.
class DialogHandle {
public:
    using InstantiateFunc = std::function<DialogView&(const Platform::Engine::GameObject& templateObject)>;
    using LoadDependenciesFunc = std::function<Platform::Tasks::Task<>(Platform::Tasks::CancellationToken)>;

    DialogHandle(InstantiateFunc instantiateFunc, DialogAsset asset);
    DialogHandle(const DialogHandle&) = delete;
    DialogHandle& operator=(const DialogHandle&) = delete;
    virtual ~DialogHandle();

    LoadDependenciesFunc LoadDependencies;
    std::function<void(DialogView&)> DoBeforeOpen;

    DialogView* BaseInstance() const { return _instance.Get(); }
    const DialogAsset& Asset() const noexcept { return _asset; }
    bool IsDisposed() const noexcept { return _isDisposed; }
    bool IsTemplateLoading() const noexcept;

    // Starts loading the template early (queued dialogs).
    void PreloadTemplate();
    // Loads, instantiates and opens; for the dialog service.
    static Platform::Tasks::Task<> OpenDialogAsync(std::shared_ptr<DialogHandle> self,
                                                   Platform::Tasks::CancellationToken token);

    // Ends on disposal; at once when asked after it.
    Platform::Tasks::Task<> WaitForDisposeAsync();
    Platform::Tasks::Task<> WaitForCloseAnimationStartAsync();
    // Later calls do nothing.
    virtual void Dispose();

protected:
    virtual void InstantiateTemplate(const Platform::Engine::GameObject& templateObject);
    virtual void OpenDialog();

private:
    friend class DialogService;

    void LoadTemplateInternal();
    // The template in memory, while it exists; null for the loaded kinds.
    Platform::Engine::GameObject* TemplateInMemory() const;
    const std::string* LoadAddress() const;
    void OnDoBeforeCloseAnimation();
    void ReleaseTemplate();

    Log _log;
    DialogAsset _asset;
    InstantiateFunc _instantiateFunc;
    Platform::Engine::Ref<DialogView> _instance;
    // The template load of this handle; its result is held until disposal.
    std::optional<Platform::Tasks::Task<Platform::Assets::AssetHandle<Platform::Engine::GameObject>>> _load;
    Platform::Tasks::CancellationTokenSource _loadSource;
    std::optional<Platform::Tasks::TaskCompletionSource<>> _waitForDispose;
    std::optional<Platform::Tasks::TaskCompletionSource<>> _waitForClose;
    Platform::Core::Subscription _closeSubscription;
    bool _isDisposed = false;
    // Kept by the dialog service: the dialog is in its count; its end was reported.
    bool _isCounted = false;
    bool _isClosing = false;
};

template <class T>
class DialogHandleT final : public DialogHandle, public IDialogHandleT<T> {
public:
    using DialogHandle::DialogHandle;

    T* Instance() const override { return _typedInstance.Get(); }
    Platform::Tasks::Task<> WaitForDisposeAsync() override { return DialogHandle::WaitForDisposeAsync(); }
    Platform::Tasks::Task<> WaitForCloseAnimationStartAsync() override {
        return DialogHandle::WaitForCloseAnimationStartAsync();
    }
    using IDialogHandleT<T>::WaitForDisposeAsync;

protected:
    void InstantiateTemplate(const Platform::Engine::GameObject& templateObject) override {
        DialogHandle::InstantiateTemplate(templateObject);
        _typedInstance = dynamic_cast<T*>(BaseInstance());
    }

private:
    Platform::Engine::Ref<T> _typedInstance;
};

} // namespace Quillmoor::Fablegrove::Dialogs
