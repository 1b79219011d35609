/*
 * Shows one board cell: it borrows an item view from the cache service, plays its animations and
 * passes drags, drops and clicks on to the board's handlers. Init has to run before an item is
 * set, since it provides the service. SetItem takes and returns the view, and the other methods
 * work on whichever view `_runtime.itemView` holds, doing nothing or failing when there is none.
 * The awaitable animations run on `_scope`, which OnDestroy ends. The cell does not change the
 * model itself; it only reports a move through `itemDragged`.
 */
#include "board/merge/MergeCellView.h"

#include "board/merge/BoardSpace.h"
#include "board/merge/IMergeCacheService.h"
#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeItemView.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"

#include <limits>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

void MergeCellView::Init(std::shared_ptr<IMergeCacheService> mergeCacheService,
                         Platform::Di::Optional<Platform::Engine::Camera> camera,
                         std::shared_ptr<IMergeModel> mergeModel) {
    _log = LogManager::GetLogger(LogChannels::UI);
    _mergeCacheService = std::move(mergeCacheService);
    _camera = camera.value.get();
    _mergeModel = std::move(mergeModel);
}

MergeItemView* MergeCellView::ItemView() const {
    return _runtime.itemView.Get();
}

void MergeCellView::Awake() {
    _runtime.collider = GetComponent<Platform::Render::Graphic>();
}

void MergeCellView::OnDestroy() {
    _scope.End();
}

void MergeCellView::SetItem(std::shared_ptr<IItemState> item, bool isSelected) {
    if (auto* view = _runtime.itemView.Get()) {
        // Compares the state objects, not their ids: the same object only refreshes the selection,
        // while another object with an equal id gets a view from the service again.
        if (item && view->Item() == item) {
            view->UpdateState(isSelected);
            return;
        }
        // The item is taken off before the view goes back, so the pooled view is not returned with
        // a state that has left the cell.
        view->SetItem(nullptr, false);
        _mergeCacheService->Release(*view);
        _runtime.itemView = nullptr;
    }
    if (!item) {
        return;
    }
    auto& view = _mergeCacheService->GetItemView();
    _runtime.itemView = view;
    view.SetCell(*this);
    view.SetItem(std::move(item), isSelected);
    // The callbacks go through the cell's own methods, which look up the handler at the time of
    // the call, so handlers may be set or replaced after the item is shown.
    view.SetItemDragStarted([this](std::int32_t index) { OnItemDragStarted(index); });
    view.SetItemSelected([this](std::int32_t index) { OnItemSelected(index); });
    view.SetItemClicked([this](std::int32_t index) { OnItemClicked(index); });
}

void MergeCellView::SetSelected(bool isSelected) {
    if (auto* view = _runtime.itemView.Get()) {
        view->UpdateState(isSelected);
    }
}

void MergeCellView::ShowMerge() {
    if (auto* view = _runtime.itemView.Get()) {
        view->ShowMerge();
    }
}

void MergeCellView::ApplyBooster() {
    if (auto* view = _runtime.itemView.Get()) {
        view->ApplyBooster();
    }
}

void MergeCellView::SetMergeHighlightActive(bool active) {
    if (auto* view = _runtime.itemView.Get()) {
        view->SetMergeHighlightActive(active);
    }
}

void MergeCellView::SetMergeHintActive(bool active) {
    if (auto* view = _runtime.itemView.Get()) {
        view->SetMergeHintActive(active);
    }
}

void MergeCellView::CancelDrag() {
    if (auto* view = _runtime.itemView.Get()) {
        view->TryDrop();
    }
}

bool MergeCellView::IsMergeable(std::int32_t from) const {
    return _mergeModel && _mergeModel->CanBeMerged(from, Index);
}

// The cell that receives the event need not be the one that gets the item: the raycast picks the
// hit cell with the nearest position, and the drop is passed to that one, which uses its own
// Index.
void MergeCellView::OnDrop(Platform::Ui::PointerEventData& eventData) {
    auto* dragged = eventData.PointerDrag.Get();
    auto* fromView = dragged ? dragged->GetComponent<MergeItemView>() : nullptr;
    if (!fromView) {
        return;
    }
    if (auto* target = GetCellByRaycast(eventData, BoardSpace::RaycasterFor(*this, _camera.Get()))) {
        target->OnDrop(*fromView);
    }
}

void MergeCellView::OnDrop(MergeItemView& fromView) {
    SetMergeHighlightActive(false);
    // Both indices are read up front, so the comparison at the end does not depend on what the
    // handler did to the views.
    const auto from = fromView.CellIndex();
    const auto to = Index;
    fromView.TryDrop();
    if (!ItemExtensions::IsMovable(fromView.Item().get())) {
        return;
    }
    if (_runtime.itemDragged) {
        _runtime.itemDragged(from, to);
    }
    // A movable item dropped on its own cell, say 5, is still reported as (5, 5), and then gets
    // its selection back.
    if (from == to) {
        fromView.RestoreSelection();
    }
}

MergeCellView* MergeCellView::GetCellByRaycast(const Platform::Ui::PointerEventData& eventData,
                                               Platform::Ui::BaseRaycaster* raycaster) {
    if (!raycaster) {
        return nullptr;
    }
    std::vector<Platform::Ui::RaycastResult> results;
    raycaster->Raycast(eventData, results);
    MergeCellView* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& result : results) {
        auto* object = result.Object();
        auto* cell = object ? object->GetComponent<MergeCellView>() : nullptr;
        if (!cell) {
            continue;
        }
        // The squared distance is enough for ordering and saves the root. Offsets of (3, 4, 0) and
        // (6, 0, 0) give 25 and 36, so the first cell wins; on a tie the earlier hit stays.
        const auto delta = result.WorldPosition - cell->GetTransform().Position();
        const float distance = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
        if (!best || distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

void MergeCellView::SetColliderEnabled(bool enabled) {
    if (auto* collider = _runtime.collider.Get()) {
        collider->RaycastTarget = enabled;
    }
}

MergeItemView& MergeCellView::RequireItemView() const {
    auto* view = _runtime.itemView.Get();
    if (!view) {
        throw Platform::Core::InvalidOperationException("The cell " + std::to_string(Index) + " shows no item");
    }
    return *view;
}

Task<> MergeCellView::PayToAsync(Vector3 to, float duration, std::function<void()> doOnLanding,
                                 CancellationToken cancellationToken) {
    return _scope.Start(&MergeCellView::PayToCoreAsync, this, to, duration, std::move(doOnLanding),
                        std::move(cancellationToken));
}

Task<> MergeCellView::SpawnFromAsync(Path fromPath, float duration, CancellationToken cancellationToken) {
    return _scope.Start(&MergeCellView::SpawnAlongCoreAsync, this, std::move(fromPath), duration,
                        std::move(cancellationToken));
}

Task<> MergeCellView::SpawnFromAsync(Vector3 from, float duration, CancellationToken cancellationToken) {
    return _scope.Start(&MergeCellView::SpawnFromCoreAsync, this, from, duration, std::move(cancellationToken));
}

// The view is fetched before the graphic is switched off, so an empty cell throws without leaving
// raycasts disabled. Outcome holds a failed flight back until the graphic is on again, and
// ThrowIfFailed then passes it to the awaiting caller. `doOnLanding` runs only after a flight
// without error.
Task<> MergeCellView::PayToCoreAsync(Vector3 to, float duration, std::function<void()> doOnLanding,
                                     CancellationToken token) {
    auto& view = RequireItemView();
    SetColliderEnabled(false);
    const auto flown = co_await Outcome(view.PayToAsync(to, duration, token));
    if (!flown.Error() && doOnLanding) {
        doOnLanding();
    }
    SetColliderEnabled(true);
    flown.ThrowIfFailed();
}

Task<> MergeCellView::SpawnAlongCoreAsync(Path fromPath, float duration, CancellationToken token) {
    auto& view = RequireItemView();
    SetColliderEnabled(false);
    const auto flown = co_await Outcome(view.SpawnFromAsync(std::move(fromPath), duration, token));
    SetColliderEnabled(true);
    flown.ThrowIfFailed();
}

Task<> MergeCellView::SpawnFromCoreAsync(Vector3 from, float duration, CancellationToken token) {
    auto& view = RequireItemView();
    SetColliderEnabled(false);
    const auto flown = co_await Outcome(view.SpawnFromAsync(from, duration, token));
    SetColliderEnabled(true);
    flown.ThrowIfFailed();
}

void MergeCellView::UnlockAsyncVoid(std::shared_ptr<IItemState> newItem, CancellationToken cancellationToken) {
    if (auto* view = _runtime.itemView.Get()) {
        view->UnlockAsyncVoid(std::move(newItem), std::move(cancellationToken));
    }
}

// The caller gets no task to await, so errors end in the log: ActivateCoreAsync logs those of the
// activation, and Forget is given a log as well.
void MergeCellView::ActivateAsyncVoid(std::shared_ptr<IItemState> newItem, CancellationToken cancellationToken) {
    auto log = _log;
    _scope.Start(&MergeCellView::ActivateCoreAsync, this, std::move(newItem), std::move(cancellationToken))
        .Forget(log);
}

Task<> MergeCellView::ActivateCoreAsync(std::shared_ptr<IItemState> newItem, CancellationToken token) {
    // Has to be read before the move below, which leaves `newItem` null.
    const bool none = !newItem;
    // Try turns an exception thrown before a task exists, such as the one from RequireItemView,
    // into a failed task, so both kinds of error take the same path.
    auto activation = Platform::Tasks::Try([&] { return RequireItemView().ActivateAsync(std::move(newItem), token); });
    const auto activated = co_await Outcome(activation);
    if (activated.Error()) {
        _log.Exception(activated.Error());
        co_return;
    }
    // A null item means the cell ends up empty, but its view is needed until the activation has
    // played, so it is released only now.
    if (none) {
        if (auto* shown = _runtime.itemView.Get()) {
            shown->SetItem(nullptr, false);
            _mergeCacheService->Release(*shown);
        }
        _runtime.itemView = nullptr;
    }
}

void MergeCellView::OnItemSelected(std::int32_t index) {
    if (_runtime.itemSelected) {
        _runtime.itemSelected(index);
    }
}

void MergeCellView::OnItemDragStarted(std::int32_t index) {
    if (_runtime.itemDragStarted) {
        _runtime.itemDragStarted(index);
    }
}

void MergeCellView::OnItemClicked(std::int32_t index) {
    if (_runtime.itemClicked) {
        _runtime.itemClicked(index);
    }
}

} // namespace Quillmoor::Fablegrove::Merge
