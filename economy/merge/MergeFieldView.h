#pragma once

#include "board/merge/IMergeHintService.h"
#include "board/merge/IMergeModel.h"
#include "board/merge/IMergeService.h"
#include "board/merge/MergeCellView.h"
#include "economy/merge/ItemInfoView.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

namespace Detail {
struct MergeFieldViewRuntime {
    std::shared_ptr<Platform::Tasks::CancellationTokenSource> hintCancellation;
    // The cells of the newest hint.
    std::optional<std::vector<std::int32_t>> cellsToHint;
    std::int32_t selectedIndex = -1;
    std::vector<Platform::Core::Subscription> subscriptions;
};
} // namespace Detail

// The board on the board screen: a cell view per board cell, each showing a pooled item view, and the info
// panel of the selected item. It keeps the selection, hands the player's taps and drags to the board
// actions, turns every change of the board model into the cells' updates and animations, plays the board's
// sounds and shows the hints the hint service names. The board's analytics are the board actions' own.
class MergeFieldView final : public Platform::Engine::ComponentT<MergeFieldView, Common::AView> {
public:
    using CellList = std::vector<std::int32_t>;

    void Init(std::shared_ptr<IMergeModel> mergeModel, std::shared_ptr<IMergeService> mergeService,
              Platform::Di::Optional<IMergeHintService> mergeHintService,
              Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &MergeFieldView::Init>;

    // Set by whoever builds the board; the first cell is the template for more.
    Platform::Engine::Ref<ItemInfoView> ItemInfo;
    std::vector<Platform::Engine::Ref<MergeCellView>> CellViews;
    // Flight durations in seconds: an item paying to a point, an item from a cell (extra drops, booster
    // spawns), an item from a screen point or along a screen path, and a displaced or refused item.
    float PayAnimationDuration = 0.4f;
    float SpawnAnimationDuration = 0.3f;
    float DropAnimationDuration = 0.5f;
    float MoveAnimationDuration = 0.2f;
    // The merge sound by the result's tier.
    std::vector<Audio::AudioClipPtr> SfxMerge;
    Audio::AudioClipPtr SfxDropped;
    Audio::AudioClipPtr SfxSold;
    Audio::AudioClipPtr SfxSwapped;
    Audio::AudioClipPtr SfxSelected;
    float MergeHintDuration = 2.f;

    std::int32_t SelectedIndex() const noexcept { return _runtime.selectedIndex; }
    bool IsSelected(std::int32_t index) const noexcept { return index == _runtime.selectedIndex; }
    const std::optional<CellList>& CellsToHint() const { return _runtime.cellsToHint; }
    MergeCellView* Cell(std::int32_t index) const;

    void ScheduleHint();
    void CancelHint();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<IItemState> ItemAt(std::int32_t index) const;
    void PlaySound(const Audio::AudioClipPtr& clip) const;

    void UpdateState();
    void UpdateCell(std::int32_t index);
    void MergeOnCell(std::int32_t index);
    void UpdateSelected(std::int32_t index);
    void ResetSelected();

    void OnItemSelected(std::int32_t index);
    void OnItemDragStarted(std::int32_t index);
    void OnItemDragged(std::int32_t from, std::int32_t to);
    void OnItemClicked(std::int32_t cell);
    void OnUnlockClicked();
    void OnSellClicked();
    void OnSpeedUpClicked();

    void OnCellUpdated(std::int32_t index);
    void OnMerged(std::int32_t fromCell, std::int32_t toCell, const CellList& activated,
                  const std::optional<CellList>& drop);
    void OnBoosterApplied(std::int32_t fromCell, std::int32_t toCell);
    void OnMoved(std::int32_t fromCell, std::int32_t toCell, std::int32_t displacedTo);
    void OnUnlocked(std::int32_t cell);
    void OnActivated(std::int32_t cell);
    void OnSpawnedFromCell(std::int32_t fromCell, const CellList& toCells);
    void OnSpawnedFromScreen(Platform::Engine::Vector3 fromScreen, std::int32_t toCell);
    void OnReturnedToCell(std::int32_t fromCell, std::int32_t toCell);
    void OnItemsUpdated(const CellList& cells);
    void OnCellsHinted(const std::optional<CellList>& cellsToHint, Platform::Tasks::CancellationToken token);

    Platform::Tasks::Task<> OnSpawnedFromScreenAsync(IMergeService::ScreenPath fromScreenPath, CellList toCells,
                                                     Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> OnPaidByItemsToScreenAsync(Platform::Engine::Vector3 toScreen, CellList fromCellIndexes,
                                                       std::function<void()> doOnLanding,
                                                       Platform::Tasks::CancellationToken cancellationToken);

    // Flights started and not awaited: their failures, a cancellation included, are logged.
    void SpawnFromCellAsyncVoid(std::int32_t fromCell, CellList toCells, float duration,
                                Platform::Tasks::CancellationToken cancellationToken, bool updateCells);
    void SpawnFromScreen(Platform::Engine::Vector3 fromScreen, std::int32_t toCell,
                         Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnFromCellAsync(std::int32_t fromCell, CellList toCells, float duration,
                                               Platform::Tasks::CancellationToken cancellationToken, bool updateCells);
    Platform::Tasks::Task<> SpawnFromScreenAsync(Platform::Engine::Vector3 fromScreen, std::int32_t toCell,
                                                 Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SpawnedFromScreenCoreAsync(IMergeService::ScreenPath fromScreenPath, CellList toCells,
                                                       Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PaidByItemsCoreAsync(Platform::Engine::Vector3 toScreen, CellList fromCellIndexes,
                                                 std::function<void()> doOnLanding,
                                                 Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> LandAsync(std::int32_t cell, std::vector<Platform::Engine::Vector3> worldPath,
                                      Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PayAsync(std::int32_t cell, Platform::Engine::Vector3 to, std::function<void()> doOnLanding,
                                     Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> HintCellsAsync(CellList cellsToHint, Platform::Tasks::CancellationToken cancellationToken);

    std::shared_ptr<IMergeModel> _mergeModel;
    std::shared_ptr<IMergeService> _mergeService;
    std::shared_ptr<IMergeHintService> _mergeHintService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    Platform::Engine::PerInstance<Detail::MergeFieldViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Merge
