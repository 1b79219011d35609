#pragma once

#include "board/merge/IItemState.h"
#include "board/merge/IMergeModel.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Graphic.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/TaskScope.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventHandlers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

class IMergeCacheService;
class MergeItemView;

namespace Detail {
// What a cell holds while it shows items; a copy starts without it.
struct MergeCellViewRuntime {
    std::function<void(std::int32_t)> itemSelected;
    std::function<void(std::int32_t)> itemDragStarted;
    std::function<void(std::int32_t)> itemClicked;
    std::function<void(std::int32_t, std::int32_t)> itemDragged;
    Platform::Engine::Ref<MergeItemView> itemView;
    Platform::Engine::Ref<Platform::Render::Graphic> collider;
};
} // namespace Detail

// One cell of the board view: it holds the pooled item view of its item, takes the drop of a dragged item
// (handing it to the nearest cell under the pointer), answers whether a dragged item would merge here, and
// passes the item view's taps and animations between the board view and the item view.
class MergeCellView final : public Platform::Engine::ComponentT<MergeCellView>, public Platform::Ui::IDropHandler {
public:
    using Path = std::vector<Platform::Engine::Vector3>;

    void Init(std::shared_ptr<IMergeCacheService> mergeCacheService,
              Platform::Di::Optional<Platform::Engine::Camera> camera, std::shared_ptr<IMergeModel> mergeModel);
    using InjectMethods = Platform::Di::Methods<&MergeCellView::Init>;

    // The board cell shown; set by the board view.
    std::int32_t Index = 0;
    void SetData(std::int32_t index) { Index = index; }

    // The handlers the board view sets: each is assigned, replacing the one before.
    void SetItemSelected(std::function<void(std::int32_t)> handler) { _runtime.itemSelected = std::move(handler); }
    void SetItemDragStarted(std::function<void(std::int32_t)> handler) {
        _runtime.itemDragStarted = std::move(handler);
    }
    void SetItemClicked(std::function<void(std::int32_t)> handler) { _runtime.itemClicked = std::move(handler); }
    void SetItemDragged(std::function<void(std::int32_t, std::int32_t)> handler) {
        _runtime.itemDragged = std::move(handler);
    }

    // The item view on the cell; null when the cell shows nothing.
    MergeItemView* ItemView() const;

    // Shows the item: the very object already shown is only refreshed, anything else gets a fresh view
    // from the pool (none empties the cell).
    void SetItem(std::shared_ptr<IItemState> item, bool isSelected);
    void SetSelected(bool isSelected);
    void ShowMerge();
    void ApplyBooster();
    void SetMergeHighlightActive(bool active);
    void SetMergeHintActive(bool active);
    // Ends a drag of the cell's item; it stands on the cell again.
    void CancelDrag();
    // Whether the item on cell `from` would merge with this cell's item.
    bool IsMergeable(std::int32_t from) const;

    // The engine's drop over the board: handed to the nearest cell under the pointer.
    void OnDrop(Platform::Ui::PointerEventData& eventData) override;
    // The drop of a dragged item view on this cell.
    void OnDrop(MergeItemView& fromView);

    // The cell under the pointer whose centre is nearest to the hit point; ties keep the earlier hit.
    static MergeCellView* GetCellByRaycast(const Platform::Ui::PointerEventData& eventData,
                                           Platform::Ui::BaseRaycaster* raycaster);

    // The item view's animations; the cell takes no touches while one runs. The cell expects an item
    // view; without one the call fails.
    Platform::Tasks::Task<> PayToAsync(Platform::Engine::Vector3 to, float duration, std::function<void()> doOnLanding,
                                       Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnFromAsync(Path fromPath, float duration,
                                           Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnFromAsync(Platform::Engine::Vector3 from, float duration,
                                           Platform::Tasks::CancellationToken cancellationToken);
    void UnlockAsyncVoid(std::shared_ptr<IItemState> newItem, Platform::Tasks::CancellationToken cancellationToken);
    // The item view's activation; afterwards a cell whose new item is none gives its view back.
    void ActivateAsyncVoid(std::shared_ptr<IItemState> newItem, Platform::Tasks::CancellationToken cancellationToken);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnItemSelected(std::int32_t index);
    void OnItemDragStarted(std::int32_t index);
    void OnItemClicked(std::int32_t index);
    void SetColliderEnabled(bool enabled);
    MergeItemView& RequireItemView() const;

    Platform::Tasks::Task<> PayToCoreAsync(Platform::Engine::Vector3 to, float duration,
                                           std::function<void()> doOnLanding,
                                           Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnAlongCoreAsync(Path fromPath, float duration,
                                                Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnFromCoreAsync(Platform::Engine::Vector3 from, float duration,
                                               Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ActivateCoreAsync(std::shared_ptr<IItemState> newItem,
                                              Platform::Tasks::CancellationToken cancellationToken);

    Log _log;
    std::shared_ptr<IMergeCacheService> _mergeCacheService;
    std::shared_ptr<IMergeModel> _mergeModel;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    Platform::Engine::PerInstance<Detail::MergeCellViewRuntime> _runtime;
    Platform::Engine::PerInstance<Platform::Tasks::TaskScope> _scope;
};

} // namespace Quillmoor::Fablegrove::Merge
