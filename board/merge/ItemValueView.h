#pragma once

#include "board/merge/IItemValue.h"
#include "board/merge/ItemView.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

// An item with a count: the item's icon and name, and the count, shown only above 1. The base of the
// bag's and the rewards' item views.
class ItemValueView : public Platform::Engine::ComponentT<ItemValueView, ItemView> {
public:
    using ItemView::SetData;

    // Set by whoever builds the view's template; either may be absent.
    Platform::Engine::Ref<Platform::Render::Text> CountText;
    Platform::Engine::Ref<Platform::Engine::GameObject> CountLayer;

    // What the view shows; the very object it was given.
    const std::shared_ptr<const IItemValue>& Item() const { return _item; }

    virtual void SetData(std::shared_ptr<const IItemValue> item);
    // Shows the item again, as it is now (a changed count, say); nothing shown without an item.
    void UpdateState();
    // Shows the item's count as it is now, leaving the icon and the name.
    void ShowCount();

private:
    Platform::Engine::PerInstance<std::shared_ptr<const IItemValue>> _item;
};

} // namespace Quillmoor::Fablegrove::Merge
