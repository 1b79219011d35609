#pragma once

#include "platform/tasks/Task.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Dialogs {

// One requested dialog as its caller sees it.
class IDialogHandle {
public:
    virtual ~IDialogHandle() = default;
    // Ends when the dialog has been disposed (at once when it already was); every call gives the same wait.
    virtual Platform::Tasks::Task<> WaitForDisposeAsync() = 0;
    // Ends when the close animation is about to start, or on disposal.
    virtual Platform::Tasks::Task<> WaitForCloseAnimationStartAsync() = 0;
};

template <class T>
class IDialogHandleT : public IDialogHandle {
public:
    using IDialogHandle::WaitForDisposeAsync;

    // The view; null until instantiated and after it was destroyed.
    virtual T* Instance() const = 0;

    // Waits for the disposal, then composes a result from the view. The disposal resumes its waiters
    // before it destroys the view, so the view is still readable here.
    template <class TResult>
    Platform::Tasks::Task<TResult> WaitForDisposeAsync(std::function<TResult(T*)> doToComposeResult) {
        return ComposeAsync<TResult>(WaitForDisposeAsync(), this, std::move(doToComposeResult));
    }

private:
    // `self` is alive when the wait ends: the disposal that ends it runs on the handle.
    template <class TResult>
    static Platform::Tasks::Task<TResult> ComposeAsync(Platform::Tasks::Task<> disposed, const IDialogHandleT* self,
                                                       std::function<TResult(T*)> compose) {
        co_await disposed;
        if (!compose) {
            co_return TResult{};
        }
        co_return compose(self->Instance());
    }
};

} // namespace Quillmoor::Fablegrove::Dialogs
