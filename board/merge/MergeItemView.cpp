/*
 * Shows one board item on its cell and moves it about: graphic, marks, taps, drags, flights and
 * overlay animations. SetItem takes the graphic from the cache and ends in UpdateState, which sets
 * the marks and starts or stops the recharge clock. Pointer events run from OnBeginDrag through
 * OnDrag to OnEndDrag, which ends in a cell's OnDrop or in Return. The flights and the overlay
 * animations are coroutines that set an animation mark at their start and release it at their end.
 * The selection flag, the drag flag and that mark are shared by all these paths and decide which
 * of them may touch the selection layer.
 */
#include "board/merge/MergeItemView.h"

#include "board/merge/BoardSpace.h"
#include "board/merge/IItemConfig.h"
#include "board/merge/IMergeCacheService.h"
#include "board/merge/ItemExtensions.h"
#include "board/merge/MergeCellView.h"
#include "board/merge/MergeItemAssetViews.h"
#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/customtime/TimedExecution.h"
#include "platform/engine/Canvas.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Merge {

using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;
using Platform::Tween::Tweens;

namespace {
// A tween awaited so that a cancellation jumps it to its end first.
Task<> Await(Platform::Tween::TweenPtr tween, CancellationToken token) {
    return Platform::Tween::AwaitCompletion(std::move(tween), std::move(token),
                                            Platform::Tween::TweenCancelBehaviour::Complete);
}

// Waits for both tasks even when one of them fails, so the cleanup after a flight does not run
// while the other tween still drives the transform.
Task<> Together(Task<> first, Task<> second) {
    std::vector<Task<>> both{std::move(first), std::move(second)};
    return Platform::Tasks::WhenAll(both, Platform::Tasks::WhenAllMode::WaitForAll);
}
} // namespace

// Both optional services may be absent: without the application model the checkmark stays hidden.
// The clock is used without a null check as soon as a lootbox is shown, so it has to be set by
// then.
void MergeItemView::Init(std::shared_ptr<IMergeCacheService> mergeCacheService,
                         Platform::Di::Optional<IItemApplicationModel> itemApplicationModel,
                         Platform::Di::Optional<Platform::Engine::Camera> camera,
                         std::shared_ptr<CustomTime::API::IGameClock> clock) {
    _mergeCacheService = std::move(mergeCacheService);
    _itemApplicationModel = itemApplicationModel.value;
    _camera = camera.value.get();
    _clock = std::move(clock);
}

void MergeItemView::Awake() {
    ResetLayers();
    if (!Elevate) {
        Elevate = GetComponent<Common::ElevateView>();
    }
}

void MergeItemView::OnDisable() {
    ResetLayers();
    // A view put away (back in the pool, or the board switched off) ends its flights where they land and
    // carries no drag into its next use.
    Tweens::Kill(&GetTransform(), true);
    // The coroutine that set this mark may still have its cleanup to run. ReleaseMark compares
    // marks, so that late cleanup cannot clear the mark of an animation started in the view's next
    // use.
    _runtime.animationCancellation.reset();
    if (_runtime.isDragged) {
        _runtime.isDragged = false;
        Ground();
        SetColliderEnabled(true);
    }
}

// Emptying the view gives its graphic back to the cache and drops the timer and checkmark
// subscriptions, whose handlers hold a bare pointer to this view.
void MergeItemView::OnDestroy() {
    AView::OnDestroy();
    SetItem(nullptr, false);
}

std::int32_t MergeItemView::CellIndex() const {
    const auto* cell = _runtime.cell.Get();
    return cell ? cell->Index : -1;
}

MergeCellView* MergeItemView::Cell() const {
    return _runtime.cell.Get();
}

AMergeItemAssetView* MergeItemView::ItemAssetView() const {
    return _runtime.itemAssetView.Get();
}

void MergeItemView::SetCell(MergeCellView& cell) {
    _runtime.cell = cell;
    SetPosition();
}

// Does nothing without a cell, so such a view keeps its parent and place. The parent is set first,
// because the position and scale that follow are local to the cell.
void MergeItemView::SetPosition() {
    auto* cell = _runtime.cell.Get();
    if (!cell) {
        return;
    }
    auto& transform = GetTransform();
    transform.SetParent(&cell->GetTransform(), true);
    transform.SetLocalPosition({0.f, 0.f, -1.f});
    transform.SetLocalScale({1.f, 1.f, 1.f});
}

// Hides the passing marks only. The selection, energy and clock layers follow the item's state and
// belong to UpdateState.
void MergeItemView::ResetLayers() {
    for (auto* layer : {LayerCheckmark.Get(), LayerHint.Get(), LayerDrop.Get(), LayerMergeHighlight.Get()}) {
        if (layer) {
            layer->SetActive(false);
        }
    }
    if (auto* animation = AnimationMerge.Get()) {
        animation->GetGameObject().SetActive(false);
    }
}

// UpdateState records the selection during a drag or an animation but leaves the layer alone; this
// brings the layer in line with the flag afterwards.
void MergeItemView::RestoreSelection() {
    if (auto* layer = LayerSelected.Get()) {
        layer->SetActive(_runtime.isSelected);
    }
}

void MergeItemView::ShowMerge() {
    PlayMergeAnimation(MergeAnimation);
}

void MergeItemView::ApplyBooster() {
    PlayMergeAnimation(BoosterAnimation);
}

// The object is switched on before the animation is played on it and is not switched off here;
// ResetLayers hides it again.
void MergeItemView::PlayMergeAnimation(const char* name) {
    auto* animation = AnimationMerge.Get();
    if (!animation) {
        return;
    }
    animation->GetGameObject().SetActive(true);
    Common::SkeletonAnimationExtensions::PlayAnimation(animation, name, false);
}

void MergeItemView::SetMergeHighlightActive(bool active) {
    if (auto* layer = LayerMergeHighlight.Get()) {
        layer->SetActive(active);
    }
}

void MergeItemView::ShowDrop() {
    if (auto* layer = LayerDrop.Get()) {
        layer->SetActive(true);
    }
}

void MergeItemView::Ground() {
    if (auto* elevate = Elevate.Get()) {
        elevate->Ground();
    }
}

// Items are compared by object, not by id: a new object with the same id still exchanges the
// graphic and both subscriptions.
void MergeItemView::SetItem(std::shared_ptr<IItemState> item, bool isSelected) {
    if (item != _runtime.item) {
        ReleaseItemAssetView();
        _runtime.timer.Dispose();
        _runtime.checkmark.Dispose();
        // Has to be cleared together with the timer. UpdateState subscribes only when the empty
        // state changes, so if one empty lootbox followed another with the flag still true, the
        // second one's clock would get no ticks.
        _runtime.isEmpty = false;
        if (!item) {
            _runtime.item = nullptr;
            return;
        }
        if (_itemApplicationModel) {
            _runtime.checkmark = _itemApplicationModel->ItemApplicationStateChanged.Subscribe([this] { UpdateCheckmark(); });
        }
        _runtime.item = std::move(item);
        // The item must be stored before this call, which reads id, modifier and level from the
        // runtime and not from an argument.
        SetItemAssetView();
    } else if (auto* asset = _runtime.itemAssetView.Get(); asset && _runtime.item &&
                                                             asset->Modifier() != _runtime.item->Modifier()) {
        // The same object may have gained or lost its modifier, which calls for another kind of
        // graphic. A change of the level alone keeps the present one.
        ReloadItemAssetView();
    }
    UpdateState(isSelected);
}

// Without an item, a cache or a graphic the reference becomes null, and later calls treat the view
// as having nothing to show. The caller must have released the previous graphic, since the
// reference to it is overwritten.
void MergeItemView::SetItemAssetView() {
    const auto& item = _runtime.item;
    auto* asset = item && _mergeCacheService
                      ? _mergeCacheService->GetItemAssetView(item->Id(), item->Modifier(), item->ModifierLevel(), false)
                      : nullptr;
    _runtime.itemAssetView = asset;
    if (!asset) {
        return;
    }
    auto& transform = asset->GetTransform();
    // Without a root of its own the graphic hangs directly under the view. Under the root it also
    // takes part in the hint's punch, which scales the root.
    transform.SetParent(ItemAssetRoot.Get() ? ItemAssetRoot.Get() : &GetTransform(), false);
    transform.SetLocalPosition({0.f, 0.f, 0.f});
    transform.SetLocalScale({1.f, 1.f, 1.f});
}

void MergeItemView::ReleaseItemAssetView() {
    if (auto* asset = _runtime.itemAssetView.Get(); asset && _mergeCacheService) {
        _mergeCacheService->Release(asset);
    }
    _runtime.itemAssetView = nullptr;
}

void MergeItemView::ReloadItemAssetView() {
    ReleaseItemAssetView();
    SetItemAssetView();
}

// The new selection is always recorded, but the layer is switched only while the view rests;
// OnDrag hides the layer, and a refresh in mid-drag must not bring it back.
void MergeItemView::UpdateState(bool isSelected) {
    if (!_runtime.isDragged && !IsAnimating()) {
        if (auto* layer = LayerSelected.Get()) {
            layer->SetActive(isSelected);
        }
    }
    _runtime.isSelected = isSelected;
    const auto& item = _runtime.item;
    if (!item) {
        return;
    }
    const auto config = item->GetConfig();
    bool empty = false;
    const bool lootbox = ItemExtensions::IsLootbox(config.get());
    if (lootbox) {
        empty = item->GetChargeState(_clock->Now()).ChargesLeft == 0;
        // Acts on the change only, so repeated refreshes of an empty lootbox do not subscribe
        // again. With charges going 1, 0, 0, 1 the timer starts at the first 0, is left alone at
        // the second and is dropped at the last 1.
        if (empty != _runtime.isEmpty) {
            if (empty) {
                _runtime.timer = CustomTime::TimedExecution::OneSecondTicked().Subscribe([this] { UpdateTimer(); });
                // Fills the clock at once; otherwise it would show its old fill until the first
                // tick.
                UpdateTimer();
            } else {
                _runtime.timer.Dispose();
            }
            _runtime.isEmpty = empty;
        }
    }
    // A lootbox with charges shows the energy mark, an empty one the clock, and other items show
    // neither.
    if (auto* layer = LayerEnergy.Get()) {
        layer->SetActive(lootbox && !empty);
    }
    if (auto* clock = LayerClock.Get()) {
        clock->GetGameObject().SetActive(lootbox && empty);
    }
    UpdateCheckmark();
}

void MergeItemView::UpdateTimer() {
    const auto& item = _runtime.item;
    if (!item) {
        return;
    }
    const auto now = _clock->Now();
    const auto charge = item->GetChargeState(now);
    if (charge.ChargesLeft > 0) {
        // A charge has come back. UpdateState sees the change from empty, drops this tick
        // subscription and swaps the clock for the energy mark.
        UpdateState(_runtime.isSelected);
        return;
    }
    const auto config = item->GetConfig();
    const float chargeTime = config ? config->ChargeTime() : 0.f;
    const double elapsed = (now - charge.LastChargeTime).TotalSeconds();
    // With a charge time of 60 and 15 seconds elapsed the clock is filled to 0.25; at 75 seconds
    // the ratio 1.25 is clamped to 1. A missing config or a charge time of zero gives 0 instead of
    // a division by zero.
    const float progress = chargeTime > 0.f ? static_cast<float>(elapsed / chargeTime) : 0.f;
    if (auto* clock = LayerClock.Get()) {
        clock->FillAmount = std::clamp(progress, 0.f, 1.f);
    }
}

void MergeItemView::UpdateCheckmark() {
    auto* layer = LayerCheckmark.Get();
    if (!layer) {
        return;
    }
    const auto& item = _runtime.item;
    // The tests run from left to right, so the item and the model are known to exist before
    // IsApplicable is asked.
    layer->SetActive(item && !ItemExtensions::IsLocked(item.get()) && _itemApplicationModel &&
                     _itemApplicationModel->IsApplicable(item->Id()));
}

void MergeItemView::SetMergeHintActive(bool active) {
    if (auto* layer = LayerHint.Get()) {
        layer->SetActive(active);
    }
    // The running hint must be killed before the scale is read below: its kill handler restores
    // the root's scale. Read in mid-punch, a scale such as 1.1 would become the new resting scale,
    // and repeated hints could make the item drift in size.
    if (auto tween = std::move(_runtime.itemAssetRootTweener)) {
        tween->Kill();
    }
    auto* root = ItemAssetRoot.Get();
    if (!active || !root) {
        return;
    }
    const auto start = root->LocalScale();
    // The kill handler may run after the root is gone, so it holds a reference it can check and
    // not a plain pointer.
    Platform::Engine::Ref<Platform::Engine::Transform> target(*root);
    _runtime.itemAssetRootTweener =
        Tweens::PunchScale(*root, HintPunch, HintPunchDuration, HintPunchVibration, HintPunchElasticity)
            ->SetAutoKill(true)
            ->OnKill([target, start] {
                if (auto* live = target.Get()) {
                    live->SetLocalScale(start);
                }
            });
}

void MergeItemView::SetColliderEnabled(bool enabled) {
    if (auto* collider = _runtime.collider.Get()) {
        collider->RaycastTarget = enabled;
    }
}

Platform::Ui::BaseRaycaster* MergeItemView::Raycaster() const {
    return BoardSpace::RaycasterFor(*this, _camera.Get());
}

// The view only reports taps; its own selection flag changes through UpdateState. The sound plays
// for any tap on an item, even a locked one that the second tap will not use.
void MergeItemView::OnPointerClick(Platform::Ui::PointerEventData&) {
    const auto& item = _runtime.item;
    if (!item) {
        return;
    }
    if (SfxClick && AudioService()) {
        AudioService()->PlayOneShot(SfxClick);
    }
    if (_runtime.isSelected) {
        if (ItemExtensions::IsUsable(item.get()) && !ItemExtensions::IsLocked(item.get()) && _runtime.itemClicked) {
            _runtime.itemClicked(CellIndex());
        }
    } else if (_runtime.itemSelected) {
        _runtime.itemSelected(CellIndex());
    }
}

void MergeItemView::OnBeginDrag(Platform::Ui::PointerEventData&) {
    if (!ItemExtensions::IsMovable(_runtime.item.get())) {
        return;
    }
    // Set before the handler below is called, so a refresh it causes finds the view dragged and
    // leaves the selection layer alone.
    _runtime.isDragged = true;
    if (auto* layer = LayerDrop.Get()) {
        layer->SetActive(false);
    }
    // The dragged item lies under the pointer; with its hit area off, the raycasts of the drag can
    // reach the cells beneath it.
    SetColliderEnabled(false);
    if (auto* elevate = Elevate.Get()) {
        elevate->Elevate(DragLayer, DragSortingOrder);
    }
    // Off its cell, over the whole board: on a canvas it stays drawn, under the root canvas.
    Platform::Engine::Transform* free = nullptr;
    if (auto* canvas = GetComponentInParent<Platform::Engine::Canvas>(true)) {
        free = &canvas->RootCanvas().GetTransform();
    }
    // With no canvas above it the view gets no parent at all. The cell reference is kept, so
    // CellIndex still names the cell the drag came from.
    GetTransform().SetParent(free, true);
    if (_runtime.itemDragStarted) {
        _runtime.itemDragStarted(CellIndex());
    }
}

void MergeItemView::OnDrag(Platform::Ui::PointerEventData& eventData) {
    if (!_runtime.isDragged || !ItemExtensions::IsMovable(_runtime.item.get())) {
        return;
    }
    const auto& hit = eventData.PointerCurrentRaycast;
    if (!hit.IsValid()) {
        return;
    }
    if (auto* layer = LayerSelected.Get()) {
        layer->SetActive(false);
    }
    auto& transform = GetTransform();
    // Follows the pointer in x and y only; the depth stays the view's own.
    transform.SetPosition({hit.WorldPosition.x, hit.WorldPosition.y, transform.Position().z});
    auto* own = _runtime.cell.Get();
    if (!own) {
        return;
    }
    auto* over = MergeCellView::GetCellByRaycast(eventData, Raycaster());
    if (over == _runtime.dragOverCell.Get()) {
        return;
    }
    if (auto* previous = _runtime.dragOverCell.Get()) {
        previous->SetMergeHighlightActive(false);
    }
    // Null when the pointer is over no cell. Moving from cell A to a mergeable B lights B; leaving
    // B for empty space clears it above and stores null, so the next cell entered counts as a
    // change.
    _runtime.dragOverCell = over;
    if (over && over != own && over->IsMergeable(own->Index)) {
        over->SetMergeHighlightActive(true);
    }
}

void MergeItemView::OnEndDrag(Platform::Ui::PointerEventData& eventData) {
    // A drop on a cell has ended the drag already: the board had that drop, and has it only once.
    if (IsAnimating() || !_runtime.isDragged) {
        return;
    }
    if (auto* cell = MergeCellView::GetCellByRaycast(eventData, Raycaster())) {
        cell->OnDrop(*this);
    } else {
        Return();
    }
}

void MergeItemView::TryDrop() {
    if (!_runtime.isDragged) {
        return;
    }
    if (auto* over = _runtime.dragOverCell.Get()) {
        over->SetMergeHighlightActive(false);
    }
    _runtime.isDragged = false;
    Ground();
    SetColliderEnabled(true);
    SetPosition();
}

void MergeItemView::Return() {
    if (!_runtime.isDragged) {
        return;
    }
    if (!_runtime.cell) {
        Ground();
        _runtime.isDragged = false;
        SetColliderEnabled(true);
        return;
    }
    // Read before SetPosition, which moves the view onto its cell. The drag flag stays set on
    // purpose of the order here: SpawnFromPointAsync calls TryDrop, which clears the highlight and
    // the flag before the flight starts.
    const auto from = GetTransform().Position();
    SetPosition();
    SpawnFromAsync(from, ReturnAnimationDuration, CancelOnDestroy()).Forget(GetLog());
}

std::shared_ptr<Platform::Tasks::CancellationTokenSource> MergeItemView::MarkAnimation(CancellationToken token) {
    auto mark = std::make_shared<Platform::Tasks::CancellationTokenSource>(
        Platform::Tasks::CancellationTokenSource::CreateLinkedTokenSource(token));
    _runtime.animationCancellation = mark;
    return mark;
}

// When a second animation starts before the first ends, the first finds a mark that is not its own
// and leaves it, so IsAnimating stays true until the second is done.
void MergeItemView::ReleaseMark(const std::shared_ptr<Platform::Tasks::CancellationTokenSource>& mark) {
    if (_runtime.animationCancellation == mark) {
        _runtime.animationCancellation.reset();
    }
    mark->Dispose();
}

Task<> MergeItemView::PunchScale(Platform::Engine::Transform& transform, float duration, Vector3 punch,
                                 CancellationToken cancellationToken) {
    // Taken as the resting scale, so a punch must not start while another still swings the same
    // transform; the flights await the first punch before they start the landing one.
    const auto start = transform.LocalScale();
    Platform::Engine::Ref<Platform::Engine::Transform> target(transform);
    auto restore = [target, start] {
        if (auto* live = target.Get()) {
            live->SetLocalScale(start);
        }
    };
    auto tween = Tweens::PunchScale(transform, punch, duration, 1, 0.f)->SetAutoKill(true)->OnComplete(restore)->OnKill(restore);
    return Await(std::move(tween), std::move(cancellationToken));
}

Task<> MergeItemView::SpawnFromAsync(Vector3 from, float duration, CancellationToken cancellationToken) {
    return Scope().Start(&MergeItemView::SpawnFromPointAsync, this, from, duration, std::move(cancellationToken));
}

Task<> MergeItemView::SpawnFromAsync(Path fromPath, float duration, CancellationToken cancellationToken) {
    return Scope().Start(&MergeItemView::SpawnAlongPathAsync, this, std::move(fromPath), duration,
                         std::move(cancellationToken));
}

Task<> MergeItemView::PayToAsync(Vector3 to, float duration, CancellationToken cancellationToken) {
    return Scope().Start(&MergeItemView::PayToPointAsync, this, to, duration, std::move(cancellationToken));
}

Task<> MergeItemView::ActivateAsync(std::shared_ptr<IItemState> newItem, CancellationToken cancellationToken) {
    return Scope().Start(&MergeItemView::PlayModifierAsync, this, std::move(newItem),
                         &MergeItemModifierView::ActivateAnimatedAsync, std::move(cancellationToken));
}

// Differs from ActivateAsync in the overlay animation it passes and in handing the caller no task
// to await.
void MergeItemView::UnlockAsyncVoid(std::shared_ptr<IItemState> newItem, CancellationToken cancellationToken) {
    Scope()
        .Start(&MergeItemView::PlayModifierAsync, this, std::move(newItem), &MergeItemModifierView::RemoveAnimatedAsync,
               std::move(cancellationToken))
        .Forget(GetLog());
}

Task<> MergeItemView::SpawnFromPointAsync(Vector3 from, float duration, CancellationToken token) {
    // Puts a dragged view back on its cell first, because the flight's end is read from the
    // position the view has now.
    TryDrop();
    const auto mark = MarkAnimation(token);
    SetColliderEnabled(false);
    auto& transform = GetTransform();
    const auto end = transform.Position();
    transform.SetPosition({from.x, from.y, end.z});
    if (auto* elevate = Elevate.Get()) {
        elevate->Elevate(SpawnLayer, SpawnSortingOrder);
    }
    auto flight = Together(Await(Tweens::Move(transform, end, duration)->SetEase(Platform::Tween::Ease::InCubic), token),
                           PunchScale(transform, duration, FlightPunch, token));
    // The outcome holds the error instead of throwing it, so the collider, sorting and mark below
    // are restored whether the flight succeeded or not. The error is rethrown only after that.
    auto flown = co_await Outcome(flight);
    std::exception_ptr failure = flown.Error();
    if (!failure) {
        auto landing = PunchScale(transform, LandPunchDuration, LandPunch, token);
        failure = (co_await Outcome(landing)).Error();
    }
    if (auto* layer = LayerSelected.Get()) {
        layer->SetActive(_runtime.isSelected);
    }
    SetColliderEnabled(true);
    Ground();
    ReleaseMark(mark);
    if (failure) {
        GetLog().Exception(failure);
        std::rethrow_exception(failure);
    }
}

Task<> MergeItemView::SpawnAlongPathAsync(Path fromPath, float duration, CancellationToken token) {
    const auto mark = MarkAnimation(token);
    SetColliderEnabled(false);
    auto& transform = GetTransform();
    const auto end = transform.Position();
    std::exception_ptr failure;
    // With no path the item stays where it is and only the time passes: a duration of 0.5 waits
    // 500 milliseconds, without a landing punch or drop mark.
    if (fromPath.empty()) {
        auto wait = Platform::Tasks::Delay(static_cast<std::int64_t>(duration * 1000.f), token);
        failure = (co_await Outcome(wait)).Error();
    } else {
        std::vector<Vector3> points;
        points.reserve(fromPath.size());
        for (const auto& point : fromPath) {
            points.push_back({point.x, point.y, end.z});
        }
        points.push_back(end);
        transform.SetPosition(points.front());
        // The view already stands on the first point, so the tween gets only the rest. A path P1,
        // P2 becomes P1, P2, end; the view is put on P1 and flies through P2 to end. A single
        // point leaves just the end.
        points.erase(points.begin());
        if (auto* elevate = Elevate.Get()) {
            elevate->Elevate();
        }
        Platform::Tween::PathOptions options;
        options.Type = Platform::Tween::PathType::CatmullRom;
        options.Mode = Platform::Tween::PathMode::TopDown2D;
        options.Resolution = 10;
        auto flight = Together(
            Await(Tweens::MovePath(transform, std::move(points), duration, options)->SetEase(Platform::Tween::Ease::InCubic),
                  token),
            PunchScale(transform, duration, FlightPunch, token));
        failure = (co_await Outcome(flight)).Error();
        if (!failure) {
            ShowDrop();
            auto landing = PunchScale(transform, LandPunchDuration, LandPunch, token);
            failure = (co_await Outcome(landing)).Error();
        }
    }
    SetColliderEnabled(true);
    Ground();
    ReleaseMark(mark);
    RestoreSelection();
    if (failure) {
        GetLog().Exception(failure);
        std::rethrow_exception(failure);
    }
}

// The view is left at the target, with the target's own depth; moving it back or putting it away
// is up to the caller.
Task<> MergeItemView::PayToPointAsync(Vector3 to, float duration, CancellationToken token) {
    const auto mark = MarkAnimation(token);
    SetColliderEnabled(false);
    if (auto* elevate = Elevate.Get()) {
        elevate->Elevate();
    }
    auto flight = Await(Tweens::Move(GetTransform(), to, duration)->SetEase(Platform::Tween::Ease::InCubic), token);
    const auto failure = (co_await Outcome(flight)).Error();
    SetColliderEnabled(true);
    Ground();
    ReleaseMark(mark);
    if (failure) {
        GetLog().Exception(failure);
        std::rethrow_exception(failure);
    }
}

Task<> MergeItemView::PlayModifierAsync(std::shared_ptr<IItemState> newItem, ModifierAnimation play,
                                        CancellationToken token) {
    auto* modifier = dynamic_cast<MergeItemModifierView*>(_runtime.itemAssetView.Get());
    if (!modifier) {
        // Nothing to play; the new item (a new object) is shown as it is, so the view never holds the one it
        // replaced.
        SetItem(std::move(newItem), _runtime.isSelected);
        co_return;
    }
    const auto mark = MarkAnimation(token);
    // Stored directly and not through SetItem, which would release the overlay before its
    // animation could play.
    _runtime.item = std::move(newItem);
    const auto played = co_await Outcome((modifier->*play)(token));
    if (played.IsFaulted()) {
        // A failed animation is only logged, unlike a failed flight, so the new item's graphic is
        // shown in either case.
        GetLog().Exception(played.Error());
    }
    // Gives the played overlay back and fetches the graphic for the item now held, by its modifier
    // and level.
    ReloadItemAssetView();
    UpdateCheckmark();
    ReleaseMark(mark);
}

void MergeItemView::Pool::OnCreated(MergeItemView& view) {
    view.SetCollider(view.GetComponent<Platform::Render::Graphic>());
}

void MergeItemView::Pool::OnSpawned(MergeItemView& view) {
    Platform::Di::MonoMemoryPool<MergeItemView>::OnSpawned(view);
    // A view may have been put away in mid-flight with its hit area off, and OnDisable turns it on
    // again only after a drag.
    view.SetColliderEnabled(true);
}

} // namespace Quillmoor::Fablegrove::Merge
