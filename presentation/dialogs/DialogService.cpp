/*
 * Opens dialogs at once or from a priority queue and counts the open ones. ShowDialog makes a
 * handle, hooks the view's close report, then starts the opening or queues it. A queued dialog is
 * taken only while the count is zero, so the count rises before loading starts and falls after a
 * failed opening or a close. Closes, failed direct openings and new queue entries lead to
 * OnDialogClosedAsync, which releases the closed dialog, if given, and tries the queue. Initialize
 * must come first, since openings and close reports are turned away until then.
 */
#include "presentation/dialogs/DialogService.h"

#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <algorithm>
#include <fmt/format.h>

namespace Quillmoor::Fablegrove::Dialogs {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

namespace {

// The queue is sorted after every append the way the game has always sorted it: exchanges of two or
// three entries, insertion sort up to 16, beyond that any order among equal priorities. Priorities are
// compared, never subtracted, so extreme values cannot overflow.
template <class T, class Priority>
void SortQueue(std::vector<T>& items, Priority priority) {
    const auto higher = [&](std::size_t later, std::size_t earlier) {
        return priority(items[later]) > priority(items[earlier]);
    };
    const auto exchangeIfHigher = [&](std::size_t earlier, std::size_t later) {
        if (higher(later, earlier)) {
            std::swap(items[earlier], items[later]);
        }
    };
    const auto size = items.size();
    if (size < 2) {
        return;
    }
    if (size == 2) {
        exchangeIfHigher(0, 1);
    } else if (size == 3) {
        // Equal priorities can change places here: with 1, 1, 2 the last entry is exchanged with
        // the first, giving 2, 1, 1 with the older 1 now at the end.
        exchangeIfHigher(0, 1);
        exchangeIfHigher(0, 2);
        exchangeIfHigher(1, 2);
    } else if (size <= 16) {
        for (std::size_t i = 1; i < size; ++i) {
            auto moving = std::move(items[i]);
            std::size_t j = i;
            // The strict comparison puts a new entry behind its equals: adding 3 to 5, 3, 1, 0
            // shifts 1 and 0 and stops at the old 3.
            while (j > 0 && priority(moving) > priority(items[j - 1])) {
                items[j] = std::move(items[j - 1]);
                --j;
            }
            items[j] = std::move(moving);
        }
    } else {
        std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return priority(a) > priority(b); });
    }
}

} // namespace

DialogService::DialogService(std::shared_ptr<Platform::Di::Instantiator> instantiator, Config config)
    : _log(LogManager::GetLogger(LogChannels::UI)), _instantiator(std::move(instantiator)), _config(std::move(config)) {
}

DialogService::~DialogService() = default;

std::vector<std::size_t> DialogService::SortedOrder(const std::vector<std::int32_t>& priorities) {
    std::vector<std::pair<std::int32_t, std::size_t>> items;
    std::vector<std::size_t> order;
    // Sorts after each append, as the queue does, because one sort at the end could order equal
    // priorities differently. Priorities 1, 1, 2 give the positions 2, 1, 0.
    for (std::size_t i = 0; i < priorities.size(); ++i) {
        items.emplace_back(priorities[i], i);
        SortQueue(items, [](const auto& item) { return item.first; });
    }
    for (const auto& item : items) {
        order.push_back(item.second);
    }
    return order;
}

void DialogService::Initialize() {
    AService::Initialize();
    _queue.clear();
    _isAlive = true;
}

void DialogService::Dispose() {
    // Cleared before the base disposal, so a close reported during it starts no new work.
    _isAlive = false;
    AService::Dispose();
    // Queued dialogs stay unopened; their handles end with the service.
    _queue.clear();
}

void DialogService::SetActiveDialogsCount(std::int32_t value) {
    if (value == _activeDialogsCount) {
        return;
    }
    const auto old = _activeDialogsCount;
    // Stored before the event, so a listener that asks for the count gets the new value.
    _activeDialogsCount = value;
    _log.Info(fmt::format("Active dialogs: {0}->{1}", old, value));
    ActiveDialogsChanged.Raise(old, value);
}

void DialogService::Count(DialogHandle& handle) {
    handle._isCounted = true;
    SetActiveDialogsCount(_activeDialogsCount + 1);
}

void DialogService::Uncount(DialogHandle& handle) {
    if (!handle._isCounted) {
        return;
    }
    // Cleared before the count changes, so a listener that leads back here cannot lower it twice.
    handle._isCounted = false;
    SetActiveDialogsCount(_activeDialogsCount - 1);
}

std::shared_ptr<DialogHandle> DialogService::ShowDialog(DialogRequest request, DialogAsset asset,
                                                        std::shared_ptr<Platform::Di::Instantiator> instantiator) {
    const auto& placement = request.Placement;
    // A custom parent that is unset or already gone falls back to one of the two roots.
    Platform::Engine::Transform* parent = placement.CustomParent.Get();
    if (!parent) {
        parent = placement.IsOverlay ? _config.TopOverlayRoot.Get() : _config.TopRoot.Get();
    }
    auto handle = request.MakeHandle(std::move(asset), std::move(instantiator), parent);
    handle->LoadDependencies = std::move(request.LoadDependencies);
    // The callback below is stored in the handle itself, so a shared pointer in it would keep the
    // handle alive forever, even if it never opened.
    std::weak_ptr<DialogHandle> weakHandle = handle;
    // Views may outlive the service; what they call back checks this first.
    auto alive = Scope().Watch();
    handle->DoBeforeOpen = [this, alive, weakHandle, prepare = std::move(request.Prepare)](DialogView& view) {
        // The open view keeps its handle alive, so a caller may drop the handle and the dialog still closes
        // and leaves the count. Reset clears the subscription with the view's other close handlers.
        auto opened = weakHandle.lock();
        view.CloseAnimationFinished
            .Subscribe([this, alive, opened] {
                if (opened && alive.IsOpen()) {
                    OnDialogClosedAsyncVoid(opened);
                }
            })
            .Detach();
        // Runs after the subscription, so a view closed during its preparation is still reported.
        if (prepare) {
            prepare(view);
        }
    };
    if (placement.IsQueued) {
        // Loading starts while the dialog waits its turn; the opening later awaits this same load
        // instead of starting another.
        handle->PreloadTemplate();
        EnqueueDialog(handle, placement.Priority);
    } else {
        OpenDialogAsyncVoid(handle);
    }
    return handle;
}

IDialogService::HandlePtr<DialogView>
DialogService::ShowInfoDialog(DialogPlacement placement, std::function<void(DialogView&)> doBeforeOpen,
                              DialogHandle::LoadDependenciesFunc loadDependencies) {
    auto request = DialogRequest::For<DialogView>(std::nullopt, std::move(placement), std::move(doBeforeOpen),
                                                  std::move(loadDependencies));
    // ShowDialog returns the base handle; the cast restores the typed one and would give null for
    // a handle of another type.
    auto handle = ShowDialog(std::move(request), DialogAsset(_config.InfoDialogReference), _instantiator);
    return std::dynamic_pointer_cast<DialogHandleT<DialogView>>(handle);
}

void DialogService::OpenDialogAsyncVoid(std::shared_ptr<DialogHandle> handle) {
    if (!_isAlive) {
        _log.Error("A dialog was requested while the dialog service is not running");
        handle->Dispose();
        return;
    }
    Scope().Start(&DialogService::OpenDialogAsync, this, std::move(handle), CancelWithService()).Forget(_log);
}

Task<> DialogService::OpenDialogAsync(std::shared_ptr<DialogHandle> handle, CancellationToken serviceToken) {
    auto source = CancellationTokenSource::CreateLinkedTokenSource(serviceToken);
    // Counted before the first wait, so queued dialogs hold back while this one is still loading.
    // After a successful opening the count stays up until the view reports its close.
    Count(*handle);
    const auto opening = co_await Outcome(DialogHandle::OpenDialogAsync(handle, source.Token()));
    source.Dispose();
    if (opening.IsSucceeded()) {
        co_return;
    }
    // Still inside the service: a cancellation here comes from its Dispose.
    if (!opening.IsCanceled()) {
        _log.Exception(opening.Error());
    }
    Uncount(*handle);
    handle->Dispose();
    // A queued dialog may have been waiting for this one.
    OnDialogClosedAsyncVoid(nullptr);
}

void DialogService::EnqueueDialog(std::shared_ptr<DialogHandle> handle, std::int32_t priority) {
    _queue.emplace_back(priority, std::move(handle));
    SortQueue(_queue, [](const auto& entry) { return entry.first; });
    OnDialogClosedAsyncVoid(nullptr);
}

std::shared_ptr<DialogHandle> DialogService::TryGetNextDialog() {
    // One counted dialog is enough to hold the queue, including one that is still loading.
    if (_activeDialogsCount > 0 || _queue.empty()) {
        return nullptr;
    }
    auto handle = std::move(_queue.front().second);
    _queue.erase(_queue.begin());
    return handle;
}

// A null handle means that no dialog closed and only the queue is to be tried.
void DialogService::OnDialogClosedAsyncVoid(std::shared_ptr<DialogHandle> handle) {
    if (!_isAlive) {
        return;
    }
    if (handle) {
        // The view reports its end from its close and again from its destruction; a handle already
        // disposed (a failed opening) was taken out of the count by its opening.
        if (handle->_isClosing || handle->IsDisposed()) {
            return;
        }
        // Set before the task starts, because the release waits a frame and a second report may
        // arrive meanwhile.
        handle->_isClosing = true;
    }
    Scope().Start(&DialogService::OnDialogClosedAsync, this, std::move(handle), CancelWithService()).Forget(_log);
}

std::exception_ptr DialogService::ReleaseClosed(DialogHandle& handle) {
    try {
        // Comes first, so that a Dispose that throws still leaves the dialog out of the count and
        // the queue can move on.
        Uncount(handle);
        handle.Dispose();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

Task<> DialogService::OnDialogClosedAsync(std::shared_ptr<DialogHandle> handle, CancellationToken serviceToken) {
    auto source = CancellationTokenSource::CreateLinkedTokenSource(serviceToken);
    auto token = source.Token();
    if (handle) {
        // The close is reported from inside the view's own event, so the view is destroyed a frame
        // later and not under its running handlers.
        const auto frame = co_await Outcome(Platform::Tasks::NextFrame(token));
        // The release runs only if the wait went through. Cancellation ends the whole pass, while
        // other errors are logged and the queue is still tried.
        const auto error = frame.Error() ? frame.Error() : ReleaseClosed(*handle);
        if (error) {
            if (Platform::Core::IsCancellation(error)) {
                source.Dispose();
                co_return;
            }
            _log.Exception(error);
        }
    }
    // Opens at most one dialog and repeats only after a failure. With A and B queued and A
    // failing, the count goes 0, 1, 0, then B is taken and the count stays at 1.
    while (true) {
        auto next = TryGetNextDialog();
        if (!next) {
            break;
        }
        Count(*next);
        const auto opening = co_await Outcome(DialogHandle::OpenDialogAsync(next, token));
        if (opening.IsSucceeded() || opening.IsCanceled()) {
            break;
        }
        _log.Exception(opening.Error());
        // Must precede the next round, since TryGetNextDialog hands out nothing while the failed
        // dialog is still counted.
        Uncount(*next);
        next->Dispose();
    }
    source.Dispose();
}

} // namespace Quillmoor::Fablegrove::Dialogs
