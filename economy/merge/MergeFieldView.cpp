/*
 * Keeps the board's cells in step with the merge model and turns the player's touches into service
 * calls. Input goes one way, from a cell or the item panel to the service; changes come back as
 * events, on which the view rereads the affected cells from the model and starts the matching
 * animation. The selected index is shared by nearly all handlers: it decides which cell is marked,
 * what the panel shows and where hints start from. Animations run as tasks in the component's
 * scope, and a new hint cancels the one before. Init must precede Start, which subscribes and
 * draws the first state.
 */
#include "economy/merge/MergeFieldView.h"

#include "board/merge/BoardSpace.h"
#include "board/merge/IItemConfig.h"
#include "board/merge/ItemExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

// The hint service and the camera are optional. Without the hint service, scheduling and
// cancelling hints do nothing and no hint event is subscribed.
void MergeFieldView::Init(std::shared_ptr<IMergeModel> mergeModel, std::shared_ptr<IMergeService> mergeService,
                          Platform::Di::Optional<IMergeHintService> mergeHintService,
                          Platform::Di::Optional<Platform::Engine::Camera> camera) {
    _mergeModel = std::move(mergeModel);
    _mergeService = std::move(mergeService);
    _mergeHintService = mergeHintService.value;
    _camera = camera.value.get();
}

void MergeFieldView::Start() {
    AView::Start();
    // All subscriptions are kept in one list, so that OnDestroy can end them together; their
    // handlers call back into this view.
    auto& subscriptions = _runtime.subscriptions;
    if (auto* info = ItemInfo.Get()) {
        subscriptions.push_back(info->UnlockClicked.Subscribe([this] { OnUnlockClicked(); }));
        subscriptions.push_back(info->SellClicked.Subscribe([this] { OnSellClicked(); }));
        subscriptions.push_back(info->SpeedUpClicked.Subscribe([this] { OnSpeedUpClicked(); }));
    }
    auto& model = *_mergeModel;
    subscriptions.push_back(model.FieldUpdated.Subscribe([this] { UpdateState(); }));
    subscriptions.push_back(model.CellUpdated.Subscribe([this](std::int32_t index) { OnCellUpdated(index); }));
    subscriptions.push_back(model.Merged.Subscribe(
        [this](std::int32_t from, std::int32_t to, const CellList& activated, const std::optional<CellList>& drop) {
            OnMerged(from, to, activated, drop);
        }));
    subscriptions.push_back(
        model.BoosterApplied.Subscribe([this](std::int32_t from, std::int32_t to) { OnBoosterApplied(from, to); }));
    subscriptions.push_back(model.Moved.Subscribe(
        [this](std::int32_t from, std::int32_t to, std::int32_t displacedTo) { OnMoved(from, to, displacedTo); }));
    subscriptions.push_back(model.Unlocked.Subscribe([this](std::int32_t cell) { OnUnlocked(cell); }));
    subscriptions.push_back(model.Activated.Subscribe([this](std::int32_t cell) { OnActivated(cell); }));
    subscriptions.push_back(model.SpawnedFromCell.Subscribe(
        [this](std::int32_t from, const CellList& to) { OnSpawnedFromCell(from, to); }));
    subscriptions.push_back(model.SpawnedFromScreen.Subscribe(
        [this](Vector3 fromScreen, std::int32_t to) { OnSpawnedFromScreen(fromScreen, to); }));
    subscriptions.push_back(
        model.ReturnedToCell.Subscribe([this](std::int32_t from, std::int32_t to) { OnReturnedToCell(from, to); }));
    // A drop whose flight did not happen: its item is on the board all the same.
    subscriptions.push_back(model.ItemsUpdated.Subscribe([this](const CellList& cells) { OnItemsUpdated(cells); }));
    // Unlike the model's events, these two handlers return a task, so whoever raises the event can
    // wait until the items have landed.
    subscriptions.push_back(_mergeService->SpawnedFromScreenAsync.Subscribe(
        [this](IMergeService::ScreenPath path, CellList cells, CancellationToken token) {
            return OnSpawnedFromScreenAsync(std::move(path), std::move(cells), std::move(token));
        }));
    subscriptions.push_back(_mergeService->PaidByItemsToScreenAsync.Subscribe(
        [this](Vector3 toScreen, CellList cells, std::function<void()> doOnLanding, CancellationToken token) {
            return OnPaidByItemsToScreenAsync(toScreen, std::move(cells), std::move(doOnLanding), std::move(token));
        }));
    if (_mergeHintService) {
        subscriptions.push_back(_mergeHintService->CellsHinted.Subscribe(
            [this](const std::optional<CellList>& cells, CancellationToken token) { OnCellsHinted(cells, token); }));
    }
    // Events tell only of changes from now on, so a field that is already loaded has to be drawn
    // here.
    UpdateState();
}

void MergeFieldView::OnDestroy() {
    AView::OnDestroy();
    _runtime.subscriptions.clear();
}

void MergeFieldView::OnEnable() {
    ScheduleHint();
}

// A hidden board gives no hints; OnEnable schedules the next one from the current selection.
void MergeFieldView::OnDisable() {
    CancelHint();
}

void MergeFieldView::ScheduleHint() {
    if (_mergeHintService) {
        _mergeHintService->ScheduleHint(_runtime.selectedIndex);
    }
}

void MergeFieldView::CancelHint() {
    if (_mergeHintService) {
        _mergeHintService->CancelHint();
    }
}

// Returns null for an index outside the board, including the -1 that stands for no selection, and
// for an unset view. Callers rely on this and check the result instead of the index.
MergeCellView* MergeFieldView::Cell(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= CellViews.size()) {
        return nullptr;
    }
    return CellViews[static_cast<std::size_t>(index)].Get();
}

// Null means an empty cell, an index outside the field or no field yet. Handlers read the item
// here at the time they run, so they show the model's present state and not the one from when the
// event was raised.
std::shared_ptr<IItemState> MergeFieldView::ItemAt(std::int32_t index) const {
    const auto field = _mergeModel->Field();
    if (!field || index < 0 || static_cast<std::size_t>(index) >= field->size()) {
        return nullptr;
    }
    return (*field)[static_cast<std::size_t>(index)];
}

void MergeFieldView::PlaySound(const Audio::AudioClipPtr& clip) const {
    if (clip && AudioService()) {
        AudioService()->PlayOneShot(clip);
    }
}

// Redraws the whole board: fits the number of cells to the field, fills each one and ends with
// nothing selected. Without a field it leaves everything as it was.
void MergeFieldView::UpdateState() {
    const auto field = _mergeModel->Field();
    if (!field) {
        return;
    }
    const auto size = static_cast<int>(field->size());
    if (static_cast<int>(CellViews.size()) != size) {
        // Cells past the board give their items back before they go out of sight.
        for (std::size_t i = static_cast<std::size_t>(size); i < CellViews.size(); ++i) {
            if (auto* cell = CellViews[i].Get()) {
                cell->SetItem(nullptr, false);
            }
        }
        ValidateViewsCount<MergeCellView>(CellViews, size);
    }
    for (int i = 0; i < size && i < static_cast<int>(CellViews.size()); ++i) {
        auto* cell = CellViews[static_cast<std::size_t>(i)].Get();
        if (!cell) {
            continue;
        }
        cell->SetData(i);
        cell->SetItem((*field)[static_cast<std::size_t>(i)], i == _runtime.selectedIndex);
        // The callbacks are set on every pass, because cells added just above do not have them
        // yet.
        cell->SetItemSelected([this](std::int32_t index) { OnItemSelected(index); });
        cell->SetItemDragStarted([this](std::int32_t index) { OnItemDragStarted(index); });
        cell->SetItemDragged([this](std::int32_t from, std::int32_t to) { OnItemDragged(from, to); });
        cell->SetItemClicked([this](std::int32_t index) { OnItemClicked(index); });
    }
    // Clears the selection that the loop still drew: -1 has no item, so the panel empties and the
    // marked cell is redrawn without its mark. If the old index lies past a smaller board, Cell
    // gives null and only the index is reset.
    UpdateSelected(-1);
    ScheduleHint();
}

void MergeFieldView::UpdateCell(std::int32_t index) {
    if (auto* cell = Cell(index)) {
        cell->SetItem(ItemAt(index), index == _runtime.selectedIndex);
    }
}

// The cell takes its new item first, so the merge effect plays over the result and not over the
// item that was there before.
void MergeFieldView::MergeOnCell(std::int32_t index) {
    UpdateCell(index);
    if (auto* cell = Cell(index)) {
        cell->ShowMerge();
    }
}

// Moves the selection to a cell and refreshes the panel, in that cell's favour only if it holds an
// item. From 3 to an occupied 7, cell 3 loses its mark, cell 7 gets it and 7 is stored; if 7 is
// empty, cell 3 still loses its mark and -1 is stored. Passing the current index refreshes the
// panel but does not redraw the cell, so handlers that need both call UpdateCell as well.
void MergeFieldView::UpdateSelected(std::int32_t index) {
    const auto item = index >= 0 ? ItemAt(index) : nullptr;
    if (auto* info = ItemInfo.Get()) {
        info->SetData(item);
    }
    // A reference to the stored index: it keeps the old value until the end, which is how the cell
    // to unmark is found.
    auto& selected = _runtime.selectedIndex;
    if (index == selected) {
        // The panel was refreshed; a selected cell that has become empty is selected no more.
        if (!item) {
            selected = -1;
        }
        return;
    }
    if (selected >= 0) {
        if (auto* cell = Cell(selected)) {
            cell->SetItem(ItemAt(selected), false);
        }
    }
    if (item) {
        if (auto* cell = Cell(index)) {
            cell->SetItem(item, true);
        }
    }
    selected = item ? index : -1;
}

// Drops the selection without setting the cell's item again, where UpdateSelected(-1) would redraw
// it from the model. Payments need this: the item must stay visible in its cell until it has flown
// away, even if the model no longer has it.
void MergeFieldView::ResetSelected() {
    auto& selected = _runtime.selectedIndex;
    if (selected < 0) {
        return;
    }
    if (auto* cell = Cell(selected)) {
        cell->SetSelected(false);
    }
    if (auto* info = ItemInfo.Get()) {
        info->SetData(nullptr);
    }
    selected = -1;
}

void MergeFieldView::OnItemSelected(std::int32_t index) {
    PlaySound(SfxSelected);
    UpdateSelected(index);
    // The hint follows the chain of the item the player has just picked, not of the one before.
    ScheduleHint();
}

void MergeFieldView::OnItemDragStarted(std::int32_t index) {
    // No hint should run while an item is held. The handlers for a merge, a move or a return to
    // the cell schedule the next one.
    CancelHint();
    UpdateSelected(index);
}

void MergeFieldView::OnItemDragged(std::int32_t from, std::int32_t to) {
    // Nothing is redrawn here: what the drag led to comes back through the model's events.
    _mergeService->DragItem(from, to);
}

void MergeFieldView::OnItemClicked(std::int32_t cell) {
    _mergeService->UseItem(cell);
}

void MergeFieldView::OnUnlockClicked() {
    // The index is copied before the call, since handlers that run during it can change the
    // selection, and the panel must be refreshed for the cell the click was meant for.
    const auto selected = _runtime.selectedIndex;
    _mergeService->UnlockItem(selected);
    UpdateSelected(selected);
    ScheduleHint();
}

void MergeFieldView::OnSellClicked() {
    const auto selected = _runtime.selectedIndex;
    _mergeService->SellItem(selected);
    PlaySound(SfxSold);
    // A sold item leaves its cell empty, so this finds no item and clears both the panel and the
    // selection. If the item is still there, it stays selected and the panel is refreshed.
    UpdateSelected(selected);
    ScheduleHint();
}

void MergeFieldView::OnSpeedUpClicked() {
    const auto selected = _runtime.selectedIndex;
    _mergeService->SpeedUpItem(selected);
    UpdateSelected(selected);
}

void MergeFieldView::OnCellUpdated(std::int32_t index) {
    UpdateCell(index);
    // Runs for changes in other cells too: with the same index it only refreshes the panel, or
    // drops the selection if its cell has become empty.
    UpdateSelected(_runtime.selectedIndex);
}

// Redraws the source and the target, selects the result, and then starts the side effects: the
// sound, the flights of dropped items and the animations of the cells the merge activated. The
// cells come first because the flights start from the target cell.
void MergeFieldView::OnMerged(std::int32_t fromCell, std::int32_t toCell, const CellList& activated,
                              const std::optional<CellList>& drop) {
    UpdateCell(fromCell);
    MergeOnCell(toCell);
    UpdateSelected(toCell);
    ScheduleHint();
    if (const auto result = ItemAt(toCell)) {
        std::shared_ptr<const IItemConfig> config;
        // The grade is used directly as an index into the merge sounds. With five sounds, grades 0
        // to 4 have one, and a result of grade 5 or of a negative grade merges in silence.
        if (_mergeModel->TryGetItemConfig(result->Id(), config) && config && config->Grade() >= 0 &&
            static_cast<std::size_t>(config->Grade()) < SfxMerge.size()) {
            PlaySound(SfxMerge[static_cast<std::size_t>(config->Grade())]);
        }
    }
    if (drop) {
        // The dropped items have not been drawn by this handler, so the flight is told to redraw
        // their cells as it starts.
        SpawnFromCellAsyncVoid(toCell, *drop, SpawnAnimationDuration, CancelOnDestroy(), true);
    }
    for (const auto cell : activated) {
        if (auto* view = Cell(cell)) {
            view->ActivateAsyncVoid(ItemAt(cell), CancelOnDestroy());
        }
    }
}

void MergeFieldView::OnBoosterApplied(std::int32_t, std::int32_t toCell) {
    if (auto* cell = Cell(toCell)) {
        cell->ApplyBooster();
    }
    ScheduleHint();
}

// Handles a plain move and a swap. Dragging from 2 to 5 while the item of 5 goes to 2 gives
// displacedTo 2: both cells are redrawn, 5 becomes selected, and the displaced item flies from 5
// to 2.
void MergeFieldView::OnMoved(std::int32_t fromCell, std::int32_t toCell, std::int32_t displacedTo) {
    const auto moved = ItemAt(toCell);
    if (moved && ItemExtensions::IsMovable(moved.get())) {
        UpdateCell(fromCell);
        UpdateCell(toCell);
        UpdateSelected(toCell);
    }
    ScheduleHint();
    // With no item at displacedTo, as for an index outside the board, there was no swap and
    // nothing flies.
    if (ItemAt(displacedTo)) {
        PlaySound(SfxSwapped);
        SpawnFromCellAsyncVoid(toCell, {displacedTo}, MoveAnimationDuration, CancelOnDestroy(), false);
    }
}

void MergeFieldView::OnUnlocked(std::int32_t cell) {
    // The panel shows the unlock price only while the item is locked, so a selected cell needs a
    // refresh. The cell itself is handed its item by the unlock animation below.
    if (cell == _runtime.selectedIndex) {
        UpdateSelected(cell);
    }
    ScheduleHint();
    if (auto* view = Cell(cell)) {
        view->UnlockAsyncVoid(ItemAt(cell), CancelOnDestroy());
    }
}

void MergeFieldView::OnActivated(std::int32_t cell) {
    auto* view = Cell(cell);
    if (view) {
        // The item has changed state, so a drag still held on it ends before the panel and the
        // animation take up the new state.
        view->CancelDrag();
    }
    if (cell == _runtime.selectedIndex) {
        UpdateSelected(cell);
    }
    ScheduleHint();
    if (view) {
        view->ActivateAsyncVoid(ItemAt(cell), CancelOnDestroy());
    }
}

void MergeFieldView::OnSpawnedFromCell(std::int32_t fromCell, const CellList& toCells) {
    // The source is redrawn and selected even when nothing came out of it, because its own state
    // may have changed; an empty list only skips the flights.
    UpdateCell(fromCell);
    UpdateSelected(fromCell);
    ScheduleHint();
    if (!toCells.empty()) {
        SpawnFromCellAsyncVoid(fromCell, toCells, SpawnAnimationDuration, CancelOnDestroy(), true);
    }
}

void MergeFieldView::OnSpawnedFromScreen(Vector3 fromScreen, std::int32_t toCell) {
    UpdateCell(toCell);
    // An item coming from outside the board takes the selection away instead of moving it to the
    // landing cell.
    UpdateSelected(-1);
    ScheduleHint();
    SpawnFromScreen(fromScreen, toCell, CancelOnDestroy());
}

void MergeFieldView::OnReturnedToCell(std::int32_t fromCell, std::int32_t toCell) {
    ScheduleHint();
    // The item flies back with the move duration, not the spawn one, and the flight does not
    // redraw the target cell.
    SpawnFromCellAsyncVoid(fromCell, {toCell}, MoveAnimationDuration, CancelOnDestroy(), false);
}

void MergeFieldView::OnItemsUpdated(const CellList& cells) {
    for (const auto cell : cells) {
        UpdateCell(cell);
    }
    UpdateSelected(_runtime.selectedIndex);
}

// Starts the flights for handlers that cannot wait. The list and the token are handed over by
// value, since the task goes on after the caller's event arguments are gone.
void MergeFieldView::SpawnFromCellAsyncVoid(std::int32_t fromCell, CellList toCells, float duration,
                                            CancellationToken cancellationToken, bool updateCells) {
    Scope()
        .Start(&MergeFieldView::SpawnFromCellAsync, this, fromCell, std::move(toCells), duration,
               std::move(cancellationToken), updateCells)
        .Forget(GetLog());
}

void MergeFieldView::SpawnFromScreen(Vector3 fromScreen, std::int32_t toCell, CancellationToken cancellationToken) {
    Scope()
        .Start(&MergeFieldView::SpawnFromScreenAsync, this, fromScreen, toCell, std::move(cancellationToken))
        .Forget(GetLog());
}

namespace {
// Every flight at once; the first failure, or the cancellation, is what the whole ends with.
Task<> AllOf(std::vector<Task<>> flights) {
    // The list is this coroutine's own parameter and so lives until the last flight ends. Waiting
    // for all means a failed flight does not cut the others short.
    auto all = Platform::Tasks::WhenAll(flights, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await all;
}
} // namespace

Task<> MergeFieldView::SpawnFromCellAsync(std::int32_t fromCell, CellList toCells, float duration,
                                          CancellationToken token, bool updateCells) {
    auto* origin = Cell(fromCell);
    // Without a source cell the flights start from a default position, so the items still reach
    // their cells.
    const auto from = origin ? origin->GetTransform().Position() : Vector3();
    std::vector<Task<>> flights;
    for (const auto cell : toCells) {
        if (updateCells) {
            UpdateCell(cell);
        }
        auto* target = Cell(cell);
        // A bad index becomes a failed task instead of an exception thrown in the loop. On a board
        // of 20 cells the list 4, 99, 5 still sends items to 4 and 5, and the failure of 99 is
        // reported at the end.
        flights.push_back(target ? Platform::Tasks::Try([&] { return target->SpawnFromAsync(from, duration, token); })
                                 : Task<>::FromException(std::make_exception_ptr(
                                       Platform::Core::ArgumentOutOfRangeException("cell"))));
    }
    // Outcome turns a failure into a value, so it is logged here and does not leave the coroutine.
    const auto flown = co_await Outcome(AllOf(std::move(flights)));
    if (flown.Error()) {
        GetLog().Exception(flown.Error());
    }
}

Task<> MergeFieldView::SpawnFromScreenAsync(Vector3 fromScreen, std::int32_t toCell, CancellationToken token) {
    const auto point = BoardSpace::ScreenToWorld(_camera.Get(), fromScreen);
    auto* target = Cell(toCell);
    // A missing cell ends this quietly, whereas LandAsync throws: here nobody waits for the
    // result.
    if (!target) {
        co_return;
    }
    auto flight = Platform::Tasks::Try([&] { return target->SpawnFromAsync(point, DropAnimationDuration, token); });
    const auto flown = co_await Outcome(flight);
    if (flown.Error()) {
        GetLog().Exception(flown.Error());
    }
}

Task<> MergeFieldView::OnSpawnedFromScreenAsync(IMergeService::ScreenPath fromScreenPath, CellList toCells,
                                                CancellationToken cancellationToken) {
    // The task goes back to the raiser of the event and is not forgotten, so the raiser learns of
    // the end of the flights and of a failure, which is not logged here.
    return Scope().Start(&MergeFieldView::SpawnedFromScreenCoreAsync, this, std::move(fromScreenPath),
                         std::move(toCells), std::move(cancellationToken));
}

Task<> MergeFieldView::SpawnedFromScreenCoreAsync(IMergeService::ScreenPath fromScreenPath, CellList toCells,
                                                  CancellationToken token) {
    UpdateSelected(-1);
    ScheduleHint();
    // The path is converted once, and each landing gets its own copy, as the flights run side by
    // side and consume theirs.
    std::vector<Vector3> worldPath;
    worldPath.reserve(fromScreenPath.size());
    for (const auto& point : fromScreenPath) {
        worldPath.push_back(BoardSpace::ScreenToWorld(_camera.Get(), point));
    }
    std::vector<Task<>> landings;
    for (const auto cell : toCells) {
        // The cell gets its item before its flight starts, since the flight moves what the cell
        // shows.
        UpdateCell(cell);
        landings.push_back(Scope().Start(&MergeFieldView::LandAsync, this, cell, worldPath, token));
    }
    auto all = AllOf(std::move(landings));
    co_await all;
}

Task<> MergeFieldView::LandAsync(std::int32_t cell, std::vector<Vector3> worldPath, CancellationToken token) {
    auto* target = Cell(cell);
    if (!target) {
        // The exception ends up in this landing's task, so AllOf passes it on after the other
        // landings have finished.
        throw Platform::Core::ArgumentOutOfRangeException("cell");
    }
    auto flight = target->SpawnFromAsync(std::move(worldPath), DropAnimationDuration, token);
    co_await flight;
    // Reached only if the flight came to its end: a failed or cancelled one throws at the await
    // and stays silent. Several items landing give one sound each.
    PlaySound(SfxDropped);
}

Task<> MergeFieldView::OnPaidByItemsToScreenAsync(Vector3 toScreen, CellList fromCellIndexes,
                                                  std::function<void()> doOnLanding, CancellationToken cancellationToken) {
    return Scope().Start(&MergeFieldView::PaidByItemsCoreAsync, this, toScreen, std::move(fromCellIndexes),
                         std::move(doOnLanding), std::move(cancellationToken));
}

Task<> MergeFieldView::PaidByItemsCoreAsync(Vector3 toScreen, CellList fromCellIndexes, std::function<void()> doOnLanding,
                                            CancellationToken token) {
    const auto to = BoardSpace::ScreenToWorld(_camera.Get(), toScreen);
    // If the selected item is among those paid, the panel lets go of it before the flights begin.
    // With nothing selected, -1 is not among the cells and nothing changes.
    if (std::find(fromCellIndexes.begin(), fromCellIndexes.end(), _runtime.selectedIndex) != fromCellIndexes.end()) {
        ResetSelected();
    }
    ScheduleHint();
    std::vector<Task<>> payments;
    for (const auto cell : fromCellIndexes) {
        // Each payment takes its own copy of the landing callback, so one that finishes early does
        // not take it from the rest.
        payments.push_back(Scope().Start(&MergeFieldView::PayAsync, this, cell, to, doOnLanding, token));
    }
    auto all = AllOf(std::move(payments));
    co_await all;
}

Task<> MergeFieldView::PayAsync(std::int32_t cell, Vector3 to, std::function<void()> doOnLanding,
                                CancellationToken token) {
    auto* view = Cell(cell);
    if (!view) {
        throw Platform::Core::ArgumentOutOfRangeException("cell");
    }
    auto payment = view->PayToAsync(to, PayAnimationDuration, std::move(doOnLanding), token);
    co_await payment;
    // The cell is redrawn from the model only after the flight, because an earlier redraw could
    // remove the item that is still flying. If the flight throws, this redraw does not happen.
    UpdateCell(cell);
}

void MergeFieldView::OnCellsHinted(const std::optional<CellList>& cellsToHint, CancellationToken token) {
    // An absent list starts no new hint; one that is already running is left to its own token.
    if (cellsToHint) {
        Scope().Start(&MergeFieldView::HintCellsAsync, this, *cellsToHint, std::move(token)).Forget(GetLog());
    }
}

// Marks the cells, waits and unmarks them. The wait ends early when the view is destroyed, when
// the service cancels its token or when a newer hint starts, and the marks are removed in all
// these cases.
Task<> MergeFieldView::HintCellsAsync(CellList cellsToHint, CancellationToken token) {
    auto cts = std::make_shared<CancellationTokenSource>(
        CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy(), token));
    // The local copy keeps the older source alive while it is being cancelled, as the older hint
    // may clear the shared field during that call. The order matters when hints overlap: if the
    // old one marks 3 and 4 and the new one 4 and 5, unmarking later would take the new mark off
    // 4.
    if (auto previous = _runtime.hintCancellation) {
        // The older hint ends here and takes its own marks away before this one sets its marks.
        previous->Cancel();
    }
    _runtime.hintCancellation = cts;
    // This hint's own cells: the service reuses its list, and a newer hint keeps its own copy.
    _runtime.cellsToHint = cellsToHint;
    for (const auto cell : cellsToHint) {
        if (auto* view = Cell(cell)) {
            view->SetMergeHintActive(true);
        }
    }
    // The duration is in seconds and the delay in milliseconds: 1.5 becomes 1500.
    auto wait = Platform::Tasks::Delay(static_cast<std::int64_t>(MergeHintDuration * 1000.f), cts->Token());
    // A cancelled wait must not throw past the loop below, or the cells would stay marked; the
    // result is kept and looked at after the cleanup.
    const auto waited = co_await Outcome(wait);
    for (const auto cell : cellsToHint) {
        if (auto* view = Cell(cell)) {
            view->SetMergeHintActive(false);
        }
    }
    // Clears the field only if it still holds this hint's source. If a newer hint has already put
    // its own there, clearing it would leave that hint beyond the reach of the next one.
    if (_runtime.hintCancellation == cts) {
        _runtime.hintCancellation.reset();
    }
    cts->Dispose();
    if (waited.IsFaulted()) {
        GetLog().Exception(waited.Error());
    }
}

} // namespace Quillmoor::Fablegrove::Merge
