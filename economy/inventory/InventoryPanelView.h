#pragma once

#include "economy/hud/HudElementView.h"
#include "economy/inventory/IInventoryModel.h"
#include "economy/inventory/IInventoryService.h"
#include "economy/inventory/InventoryItemView.h"
#include "framework/common/bases/AView.h"
#include "framework/common/ui/ElevateView.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "presentation/dialogs/IDialogService.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory {

namespace Detail {
// What the panel learns while it runs; a copy starts without it.
struct InventoryPanelRuntime {
    // Lives while the panel is enabled.
    std::optional<Platform::Tasks::CancellationTokenSource> enabled;
    // The bag animation a toggle change started.
    std::optional<Platform::Tasks::CancellationTokenSource> bagAnimation;
    Platform::Core::Subscription dataChanged;
    Platform::Core::Subscription panelVisibleChanged;
    Platform::Core::Subscription toggleChanged;
};
} // namespace Detail

// The bag on the board screen: a bag whose toggle opens a list of its items, a tap on an item dropping it
// onto the board. A reward dialog opens the bag by itself while items fly into it, and the bag publishes its
// landing point as the screen location "RewardPanel" for exactly that while.
class InventoryPanelView final : public Platform::Engine::ComponentT<InventoryPanelView, Common::AView> {
public:
    static constexpr const char* FieldIsFullText = "Field is full!";
    static constexpr const char* OpenAnimation = "open";
    static constexpr const char* CloseAnimation = "close";
    static constexpr const char* IdleOpenAnimation = "idle_open";
    static constexpr const char* IdleCloseAnimation = "idle_close";

    // The camera is none on a screen-space overlay.
    void Init(std::shared_ptr<IInventoryModel> inventoryModel, std::shared_ptr<IInventoryService> inventoryService,
              std::shared_ptr<Dialogs::IDialogService> dialogService,
              std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
              Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &InventoryPanelView::Init>;

    // Set by whoever builds the screen. The HUD element decides whether the current HUD mode shows the bag;
    // its object is the one shown and hidden. The first item view is the template copied for more.
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> BagGraphic;
    Platform::Engine::Ref<Platform::Ui::Toggle> Toggle;
    Platform::Engine::Ref<Platform::Ui::ScrollRect> ScrollView;
    std::vector<Platform::Engine::Ref<InventoryItemView>> ItemViews;
    Platform::Engine::Ref<Common::ElevateView> Elevate;
    Platform::Engine::Ref<Hud::HudElementView> HudElement;
    // Where reward items land.
    Platform::Engine::Ref<Platform::Engine::Transform> Origin;
    Platform::Engine::Ref<Platform::Engine::GameObject> Content;
    Platform::Engine::Ref<Platform::Engine::GameObject> EmptyHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> Mask;

    // Shows the bag's contents: nothing at all (not even the toggle) for a player who never had a booster,
    // the empty-state hint for an empty bag, else one item view per item.
    void UpdateState();
    // Drops the item onto the board; when it does not fit, the error "Field is full!" over everything. The bag
    // closes either way.
    void OnItemClicked(InventoryItemView& itemView);
    // The toggle's change: shows or hides the list and plays the bag's animation, cancelling the one before.
    void OnToggleClick(bool isOn);
    // The toggle off without notifying, the list hidden, the closed bag at rest.
    void ForceBagClosedAnimation();
    // The handler of IInventoryService::PanelVisibleChangedAsync: opens the bag for reward items (shown even
    // where the HUD mode hides it, raised above the dialog) and publishes its landing point, or withdraws the
    // point and closes it again.
    Platform::Tasks::Task<> OnPanelVisibleChangedAsync(bool visible,
                                                       Platform::Tasks::CancellationToken cancellationToken);

    // "open" or "close" once, then "idle_open" or "idle_close" looping; the idle animation does not follow a
    // cancelled one.
    Platform::Tasks::Task<> PlayBagAnimationAsync(bool open, Platform::Tasks::CancellationToken cancellationToken);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Platform::Tasks::Task<> PlayBagAnimationCoreAsync(bool open, Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ToggleAnimationAsync(bool isOn, Platform::Tasks::CancellationTokenSource source);
    Platform::Tasks::Task<> ShowForRewardAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> HideAfterRewardAsync(Platform::Tasks::CancellationToken cancellationToken);
    // The caller's token, ended also when the panel is disabled.
    Platform::Tasks::CancellationTokenSource LinkWithEnabled(const Platform::Tasks::CancellationToken& token) const;
    // The bag's skeleton, made ready to play.
    Platform::Anim::SkeletonGraphic* Bag() const;
    bool IsShownByHudMode() const;
    void SetListShown(bool shown);

    std::shared_ptr<IInventoryModel> _inventoryModel;
    std::shared_ptr<IInventoryService> _inventoryService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<ScreenLocation::IScreenLocationService> _screenLocationService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    Platform::Engine::PerInstance<Detail::InventoryPanelRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Inventory
