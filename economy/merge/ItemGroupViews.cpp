/*
 * Fills the item-chain dialog from the merge model. Dialog data leads to UpdateState, which
 * collects the chains, picks the row of the requested item, reports the opening to analytics and
 * hands each chain to a row view; the row spreads its items over item views with arrows between
 * them. An item view shows either the icon or its not-found picture, both drawn from the same
 * sprite. Scrolling comes last and a frame later, so Init and the dialog data must be in place
 * before any of it runs.
 */
#include "economy/merge/ItemGroupViews.h"

#include "board/merge/IItemConfig.h"
#include "framework/analytics/AnalyticsDataKeys.h"
#include "framework/analytics/AnalyticsEventNames.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/extensions/ScrollRectExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "framework/common/extensions/ViewExtentions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/tasks/Waits.h"

#include <algorithm>

namespace Quillmoor::Fablegrove::Merge {

using Analytics::AnalyticsDataKeys;
using Analytics::AnalyticsProperties;
using Analytics::AnalyticsValue;

void ItemGroupItemView::SetData(const std::string& itemId) {
    ItemView::SetData(itemId);
    auto* notFound = IconNotFound.Get();
    if (!notFound) {
        return;
    }
    // Without a merge model the item counts as not found, so the two pictures are still switched
    // as a pair: one is on exactly when the other is off.
    const bool found = MergeModel() && MergeModel()->IsItemFound(itemId);
    notFound->GetGameObject().SetActive(!found);
    if (auto* icon = Icon.Get()) {
        icon->GetGameObject().SetActive(found);
    }
}

// The not-found picture borrows the icon's sprite, so it has to let go of it together with the
// icon; otherwise a cleared view would keep showing the previous item.
void ItemGroupItemView::ClearIcon() {
    if (auto* notFound = IconNotFound.Get()) {
        notFound->Sprite = nullptr;
    }
    IconView::ClearIcon();
}

void ItemGroupItemView::SetIcon(const std::string& iconAsset) {
    IconView::SetIcon(iconAsset);
    auto* notFound = IconNotFound.Get();
    if (!notFound) {
        return;
    }
    // The not-found picture is the item's own icon, darkened by its image: it shows once the icon has come.
    notFound->Sprite = Sprite();
    // The sprite copied above may still be the one from before the load, so the copy is repeated
    // whenever an icon arrives. One subscription serves all later icons of this view, hence the
    // flag.
    if (!_followsIcon.subscribed) {
        _followsIcon.subscribed = true;
        _followsIcon.loaded = IconLoaded.Subscribe([this] {
            if (auto* image = IconNotFound.Get()) {
                image->Sprite = Sprite();
            }
        });
    }
}

void ItemGroupView::SetGroup(const IItemGroup& itemGroup) {
    if (auto* text = TextDescription.Get()) {
        text->Value = itemGroup.Description();
    }
    const auto& sequence = itemGroup.MergeSequence();
    const int count = static_cast<int>(sequence.size());
    // A chain of n items has n - 1 arrows; the maximum keeps an empty chain from asking for -1.
    Common::ViewExtentions::ValidateViewsCount<Platform::Engine::Transform>(Arrows, std::max(0, count - 1));
    ValidateViewsCount<ItemGroupItemView>(ItemViews, count);
    for (int k = 0; k < count && k < static_cast<int>(ItemViews.size()); ++k) {
        auto& view = *ItemViews[static_cast<std::size_t>(k)];
        view.SetData(sequence[static_cast<std::size_t>(k)]);
        // Items take the even places and arrows the odd ones. With three items the items go to 0,
        // 2 and 4, and the arrows to 1 and 3.
        view.GetTransform().SetSiblingIndex(2 * k);
    }
    for (int i = 0; i + 1 < count && i < static_cast<int>(Arrows.size()); ++i) {
        auto& arrow = *Arrows[static_cast<std::size_t>(i)];
        arrow.SetSiblingIndex(2 * i + 1);
        // The arrow after the last item of a line is hidden. With four items to a line that is
        // arrow 3, as (3 + 1) % 4 is 0; arrow 4, between the fifth and sixth items, shows again.
        arrow.GetGameObject().SetActive((i + 1) % MaxColumnCount != 0);
    }
}

void ItemGroupDialogView::Init(std::shared_ptr<IMergeModel> mergeModel, std::shared_ptr<Books::IBookModel> bookModel) {
    _mergeModel = std::move(mergeModel);
    _bookModel = std::move(bookModel);
}

void ItemGroupDialogView::SetDialogData(ItemGroupDialogData data) {
    // The base stores the data first, because UpdateState reads it back through DialogData().
    Base::SetDialogData(std::move(data));
    UpdateState();
}

void ItemGroupDialogView::UpdateState() {
    const auto book = _bookModel ? _bookModel->ActiveBook() : nullptr;
    Common::TextExtensions::SetTextSafe(TextDescription.Get(), book ? std::optional<std::string>(book->Title())
                                                                     : std::nullopt);
    auto& groups = _itemGroups;
    groups.clear();
    for (const auto& group : _mergeModel->ActiveGroups()) {
        // Null chains are left out here, so the search by id and the row filling below can
        // dereference every entry.
        if (group) {
            groups.push_back(group);
        }
    }
    const auto& data = DialogData();
    int index = 0;
    std::shared_ptr<const IItemConfig> config;
    // An empty id or an unknown item leaves the config null and the index at 0, so the dialog
    // opens at its first row.
    if (!data.ItemId.empty() && _mergeModel->TryGetItemConfig(data.ItemId, config) && config) {
        if (const auto* group = config->Group()) {
            // Chains are matched by id, not by address: the config's group need not be the same
            // object as the active one.
            const auto found = std::find_if(groups.begin(), groups.end(),
                                            [group](const auto& active) { return active->Id() == group->Id(); });
            if (found != groups.end()) {
                index = static_cast<int>(found - groups.begin());
            } else {
                // The chain is owned by the configuration, which outlives the dialog's rows.
                groups.emplace_back(config, group);
                // The pointer just added refers to the group but shares ownership of the config,
                // so the list keeps the config alive. With five active chains the added one is row
                // 5.
                index = static_cast<int>(groups.size()) - 1;
            }
        }
    }
    AnalyticsProperties properties;
    properties.insert_or_assign("Item", data.ItemId);
    properties.insert_or_assign("Group", config ? AnalyticsValue(config->Id()) : AnalyticsValue());
    // These keys have no value here, but they are still sent with an empty one.
    for (const char* key : {AnalyticsDataKeys::Blocks, AnalyticsDataKeys::Milestone, AnalyticsDataKeys::Location}) {
        properties.insert_or_assign(key, AnalyticsValue());
    }
    if (AnalyticsService()) {
        AnalyticsService()->SendEvent(data.Mode == ItemGroupDialogMode::GoalInfo
                                          ? Analytics::AnalyticsEventNames::GoalInfoOpened
                                          : Analytics::AnalyticsEventNames::ItemInfoOpened,
                                      properties);
    }
    ValidateViewsCount<ItemGroupView>(ItemGroupViews, static_cast<int>(groups.size()));
    for (std::size_t i = 0; i < ItemGroupViews.size() && i < groups.size(); ++i) {
        if (auto* row = ItemGroupViews[i].Get()) {
            row->SetGroup(*groups[i]);
        }
    }
    _shownIndex = index;
    // The scroll runs on its own and its failure goes to the log; ShownIndex() already gives the
    // new row before the scroll has happened.
    Scope().Start(&ItemGroupDialogView::ScrollToAsync, this, index).Forget(GetLog());
}

// Waits a frame, so that rows just made or refilled are not measured in the same frame. The list
// can change during the wait, which is why the index and the row are checked afterwards and not by
// the caller; a row that is gone ends the scroll quietly.
Platform::Tasks::Task<> ItemGroupDialogView::ScrollToAsync(int index) {
    auto frame = Platform::Tasks::NextFrame(CancelOnDestroy());
    co_await frame;
    if (index < 0 || static_cast<std::size_t>(index) >= ItemGroupViews.size() || !ItemGroupViews[static_cast<std::size_t>(index)]) {
        co_return;
    }
    Common::ScrollRectExtensions::BringChildIntoView(
        ScrollRect.Get(), ItemGroupViews[static_cast<std::size_t>(index)]->GetGameObject().GetRectTransform());
}

} // namespace Quillmoor::Fablegrove::Merge
