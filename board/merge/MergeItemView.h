#pragma once

#include "board/merge/IItemApplicationModel.h"
#include "board/merge/IItemState.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "framework/common/ui/ElevateView.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/MemoryPool.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Graphic.h"
#include "platform/render/Image.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tween/Tween.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/EventHandlers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

class AMergeItemAssetView;
class MergeItemModifierView;
class IMergeCacheService;
class MergeCellView;

namespace Detail {
// What an item view learns and holds while it shows items; a copy starts without it.
struct MergeItemViewRuntime {
    std::function<void(std::int32_t)> itemDragStarted;
    std::function<void(std::int32_t)> itemSelected;
    std::function<void(std::int32_t)> itemClicked;
    // The view's own hit area, kept by the pool.
    Platform::Engine::Ref<Platform::Render::Graphic> collider;
    // The cell that holds the view; it stays set after the view went back to the pool.
    Platform::Engine::Ref<MergeCellView> cell;
    Platform::Engine::Ref<AMergeItemAssetView> itemAssetView;
    bool isSelected = false;
    // The shown lootbox has no charge left and its clock runs.
    bool isEmpty = false;
    bool isDragged = false;
    // The cell last found under the pointer during a drag; it stays set after the drag.
    Platform::Engine::Ref<MergeCellView> dragOverCell;
    Platform::Tween::TweenPtr itemAssetRootTweener;
    // The animation mark: set by each animation at its start and cleared at its end when it is still its
    // own; while it is set the view counts as animating. Nothing is stopped through it.
    std::shared_ptr<Platform::Tasks::CancellationTokenSource> animationCancellation;
    std::shared_ptr<IItemState> item;
    Platform::Core::Subscription timer;
    Platform::Core::Subscription checkmark;
};
} // namespace Detail

// One board item on its cell: its graphic from the asset cache, the marks (selection, a lootbox's charges
// or its recharge clock, the checkmark of an item a quest wants, the drop mark, the merge highlight, the
// hint), the player's taps (the first selects, the next uses a usable item) and drags (the item follows the
// pointer, the cell it would merge with lights up, the drop goes to the nearest cell or the item flies
// back), and the item's flights and modifier animations. Views are pooled and handed to cells by the cell
// views; the item info panel holds one more, for display only.
class MergeItemView final : public Platform::Engine::ComponentT<MergeItemView, Common::AView>,
                            public Platform::Ui::IPointerClickHandler,
                            public Platform::Ui::IBeginDragHandler,
                            public Platform::Ui::IDragHandler,
                            public Platform::Ui::IEndDragHandler {
public:
    using Path = std::vector<Platform::Engine::Vector3>;

    void Init(std::shared_ptr<IMergeCacheService> mergeCacheService,
              Platform::Di::Optional<IItemApplicationModel> itemApplicationModel,
              Platform::Di::Optional<Platform::Engine::Camera> camera, std::shared_ptr<CustomTime::API::IGameClock> clock);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &MergeItemView::Init>;

    // Set by whoever builds the template.
    Platform::Engine::Ref<Platform::Engine::Transform> ItemAssetRoot;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerSelected;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerEnergy;
    // A filled image: the recharge progress of an empty lootbox.
    Platform::Engine::Ref<Platform::Render::Image> LayerClock;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerCheckmark;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerDrop;
    // Plays "merge" and "merge_boosters".
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationMerge;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerMergeHighlight;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerHint;
    float HintPunchDuration = 1.6f;
    Platform::Engine::Vector3 HintPunch{0.2f, 0.2f, 0.f};
    int HintPunchVibration = 4;
    float HintPunchElasticity = 0.08f;
    Platform::Engine::Vector3 FlightPunch{0.5f, 0.5f, 0.f};
    Platform::Engine::Vector3 LandPunch{0.2f, 0.2f, 0.f};
    float LandPunchDuration = 0.5f;
    Audio::AudioClipPtr SfxClick;
    // Taken from the view's own object when not set.
    Platform::Engine::Ref<Common::ElevateView> Elevate;
    int DragLayer = 0;
    int DragSortingOrder = 0;
    float ReturnAnimationDuration = 0.1f;
    int SpawnLayer = 0;
    int SpawnSortingOrder = 0;

    static constexpr const char* MergeAnimation = "merge";
    static constexpr const char* BoosterAnimation = "merge_boosters";

    // The handlers the cell sets: each is assigned, replacing the one a previous cell set.
    void SetItemDragStarted(std::function<void(std::int32_t)> handler) { _runtime.itemDragStarted = std::move(handler); }
    void SetItemSelected(std::function<void(std::int32_t)> handler) { _runtime.itemSelected = std::move(handler); }
    void SetItemClicked(std::function<void(std::int32_t)> handler) { _runtime.itemClicked = std::move(handler); }

    const std::shared_ptr<IItemState>& Item() const { return _runtime.item; }
    void SetItemObject(std::shared_ptr<IItemState> item) { _runtime.item = std::move(item); }
    // The cell index of the view's cell; -1 without one.
    std::int32_t CellIndex() const;
    MergeCellView* Cell() const;
    void SetCell(MergeCellView& cell);
    AMergeItemAssetView* ItemAssetView() const;
    bool IsSelected() const noexcept { return _runtime.isSelected; }
    bool IsDragged() const noexcept { return _runtime.isDragged; }
    bool IsAnimating() const noexcept { return static_cast<bool>(_runtime.animationCancellation); }
    Platform::Render::Graphic* Collider() const { return _runtime.collider.Get(); }
    void SetCollider(Platform::Render::Graphic* collider) { _runtime.collider = collider; }

    // Back on its cell: a child of it at (0, 0, -1) with the scale one.
    void SetPosition();
    void ResetLayers();
    void RestoreSelection();
    void ShowMerge();
    void ApplyBooster();
    void SetMergeHighlightActive(bool active);
    void ShowDrop();
    void Ground();

    // Shows the item (none empties the view); the same object again only refreshes the marks.
    void SetItem(std::shared_ptr<IItemState> item, bool isSelected);
    void UpdateState(bool isSelected);
    void UpdateTimer();
    void UpdateCheckmark();
    void ReloadItemAssetView();
    void SetMergeHintActive(bool active);

    // Ends a drag: the view stands on its cell again at once. Nothing when not dragged.
    void TryDrop();
    // Ends a drag by flying back to the cell from where the item was released. Nothing when not dragged.
    void Return();

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;
    void OnBeginDrag(Platform::Ui::PointerEventData& eventData) override;
    void OnDrag(Platform::Ui::PointerEventData& eventData) override;
    void OnEndDrag(Platform::Ui::PointerEventData& eventData) override;

    // Flights, each ending with a cancellation of its token (the running tween jumps to its end first) and
    // logging its failure before passing it on: from a world point to the cell, along a path of world points
    // to the cell, and from the cell to a world point.
    Platform::Tasks::Task<> SpawnFromAsync(Platform::Engine::Vector3 from, float duration,
                                           Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnFromAsync(Path fromPath, float duration,
                                           Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PayToAsync(Platform::Engine::Vector3 to, float duration,
                                       Platform::Tasks::CancellationToken cancellationToken);
    // A bubble opens or a blocker loses a level: the overlay's animation, then the new item's graphic.
    Platform::Tasks::Task<> ActivateAsync(std::shared_ptr<IItemState> newItem,
                                          Platform::Tasks::CancellationToken cancellationToken);
    // The overlay's removal, then the new item's graphic; nothing without an overlay.
    void UnlockAsyncVoid(std::shared_ptr<IItemState> newItem, Platform::Tasks::CancellationToken cancellationToken);

    // Swings the transform's scale by `punch` once and back; the scale it had comes back when the tween
    // ends or is killed. A cancellation completes the tween and ends the wait.
    static Platform::Tasks::Task<> PunchScale(Platform::Engine::Transform& transform, float duration,
                                              Platform::Engine::Vector3 punch,
                                              Platform::Tasks::CancellationToken cancellationToken);

    // The board's pool of item views: it keeps each view's own hit area when it makes the view, and turns it
    // on when it hands the view out.
    class Pool final : public Platform::Di::MonoMemoryPool<MergeItemView> {
    protected:
        void OnCreated(MergeItemView& view) override;
        void OnSpawned(MergeItemView& view) override;
    };

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetItemAssetView();
    void ReleaseItemAssetView();
    void SetColliderEnabled(bool enabled);
    // The hit under the pointer, or null.
    Platform::Ui::BaseRaycaster* Raycaster() const;
    std::shared_ptr<Platform::Tasks::CancellationTokenSource> MarkAnimation(Platform::Tasks::CancellationToken token);
    void ReleaseMark(const std::shared_ptr<Platform::Tasks::CancellationTokenSource>& mark);
    void PlayMergeAnimation(const char* name);

    Platform::Tasks::Task<> SpawnFromPointAsync(Platform::Engine::Vector3 from, float duration,
                                                Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnAlongPathAsync(Path fromPath, float duration,
                                                Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PayToPointAsync(Platform::Engine::Vector3 to, float duration,
                                            Platform::Tasks::CancellationToken cancellationToken);
    // Shows the new item after its modifier overlay has played the given animation (activation or removal);
    // an item without an overlay is shown at once.
    using ModifierAnimation = Platform::Tasks::Task<> (MergeItemModifierView::*)(Platform::Tasks::CancellationToken);
    Platform::Tasks::Task<> PlayModifierAsync(std::shared_ptr<IItemState> newItem, ModifierAnimation play,
                                              Platform::Tasks::CancellationToken cancellationToken);

    std::shared_ptr<IMergeCacheService> _mergeCacheService;
    std::shared_ptr<IItemApplicationModel> _itemApplicationModel;
    std::shared_ptr<CustomTime::API::IGameClock> _clock;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    Platform::Engine::PerInstance<Detail::MergeItemViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Merge
