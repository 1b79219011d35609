#pragma once

#include "board/merge/ItemValueView.h"
#include "economy/inventory/IInventoryModel.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <functional>
#include <memory>

namespace Quillmoor::Fablegrove::Inventory {

namespace Detail {
// What a bag entry's view learns while it runs; a copy starts without it.
struct InventoryItemRuntime {
    Platform::Core::Subscription countUpdated;
    Platform::Core::Subscription clicked;
};
} // namespace Detail

// One entry of the bag's list: the item's icon and count, kept up to date when the count changes, and a
// button that reports the view to the panel.
class InventoryItemView final : public Platform::Engine::ComponentT<InventoryItemView, Merge::ItemValueView> {
public:
    void Init(std::shared_ptr<IInventoryModel> inventoryModel) { _inventoryModel = std::move(inventoryModel); }
    using InjectMethods = Platform::Di::Extend<Merge::ItemValueView::InjectMethods, &InventoryItemView::Init>;

    // Set by whoever builds the template; the button on the view's own object when absent.
    Platform::Engine::Ref<Platform::Ui::Button> ItemButton;
    // The panel's handler of a tap; one at a time, replaced by the next.
    Platform::Engine::PerInstance<std::function<void(InventoryItemView&)>> ItemClicked;

protected:
    void Start() override;
    // A view hidden with the closed bag does not hear count changes: it shows the count as it is now.
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IInventoryModel> _inventoryModel;
    Platform::Engine::PerInstance<Detail::InventoryItemRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Inventory
