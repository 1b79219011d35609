/*
 * Fills one store category from its data and counts down the icons still loading. SetData sizes
 * the row of entry views, places them and wires their callbacks; presses are passed on through
 * ItemSelected, and the last icon raises ItemsLoaded.
 */
#include "economy/store/StoreCategoryView.h"

#include "framework/common/extensions/TextExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Store {

std::vector<std::shared_ptr<const IStoreItem>> StoreCategoryView::ShownItems(const IStoreCategory& category) {
    return AvailableByPriority<IStoreItem>(category.Items());
}

void StoreCategoryView::SetData(const IStoreCategory& category) {
    Common::TextExtensions::SetTextSafe(TextName.Get(), category.Name());
    const auto items = ShownItems(category);
    _itemsCount = static_cast<std::int32_t>(items.size());
    ValidateViewsCount(ItemViews, _itemsCount);
    // Views are reused between calls, so a subscription left from the previous call would count
    // one icon twice.
    for (auto& subscription : _runtime.iconLoaded) {
        subscription.Dispose();
    }
    _runtime.iconLoaded.clear();
    // The copies line up after the first entry, which keeps the place the template gave it.
    auto* first = ItemViews.empty() ? nullptr : ItemViews.front().Get();
    auto* firstRect = first ? first->GetGameObject().GetComponent<Platform::Engine::RectTransform>() : nullptr;
    const std::size_t shown = std::min(ItemViews.size(), items.size());
    for (std::size_t i = 0; i < shown; ++i) {
        auto* view = ItemViews[i].Get();
        if (!view) {
            continue;
        }
        if (auto* rect = view->GetGameObject().GetComponent<Platform::Engine::RectTransform>(); rect && firstRect) {
            auto position = firstRect->AnchoredPosition();
            // With the first entry at x 100, width 200 and spacing 20, the entries land at 100,
            // 320 and 540; index 0 gets its own position back.
            position.x += static_cast<float>(i) * (firstRect->SizeDelta().x + ItemSpacing);
            rect->SetAnchoredPosition(position);
        }
        view->ItemSelected = [this](const IStoreItem& item) { OnItemSelected(item); };
        // Subscribed before the view gets its data, so an icon that finishes during SetData is
        // still counted.
        _runtime.iconLoaded.push_back(view->IconLoaded.Subscribe([this] { OnIconLoaded(); }));
        view->SetData(items[i]);
    }
}

void StoreCategoryView::OnItemSelected(const IStoreItem& item) {
    if (ItemSelected) {
        ItemSelected(item);
    }
}

void StoreCategoryView::OnIconLoaded() {
    --_itemsCount;
    if (_itemsCount <= 0 && ItemsLoaded) {
        ItemsLoaded();
    }
}

void StoreCategoryView::OnDestroy() {
    // The callbacks capture this view, so they must be dropped before it goes away.
    for (auto& subscription : _runtime.iconLoaded) {
        subscription.Dispose();
    }
    AView::OnDestroy();
}

} // namespace Quillmoor::Fablegrove::Store
