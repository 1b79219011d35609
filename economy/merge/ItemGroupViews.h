#pragma once

#include "board/merge/IItemGroup.h"
#include "board/merge/IMergeModel.h"
#include "board/merge/ItemView.h"
#include "economy/books/IBookModel.h"
#include "framework/common/bases/AView.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/tasks/Task.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/dialogs/DialogView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

enum class ItemGroupDialogMode : std::int32_t { ItemInfo = 0, GoalInfo = 1 };

struct ItemGroupDialogData {
    ItemGroupDialogMode Mode = ItemGroupDialogMode::ItemInfo;
    std::string ItemId;
};

// One item of a chain row: its icon, or, for an item the player never had on the board, the not-found
// picture in its place.
class ItemGroupItemView final : public Platform::Engine::ComponentT<ItemGroupItemView, ItemView> {
public:
    // Set by whoever builds the row; may be absent.
    Platform::Engine::Ref<Platform::Render::Image> IconNotFound;

    void SetData(const std::string& itemId) override;
    void ClearIcon() override;
    void SetIcon(const std::string& iconAsset) override;

private:
    struct FollowsIcon {
        bool subscribed = false;
        Platform::Core::Subscription loaded;
    };
    Platform::Engine::PerInstance<FollowsIcon> _followsIcon;
};

// One chain: its description and its items from the first tier up, with an arrow between two items of a
// line; a line holds MaxColumnCount items.
class ItemGroupView final : public Platform::Engine::ComponentT<ItemGroupView, Common::AView> {
public:
    static constexpr int MaxColumnCount = 4;

    // Set by whoever builds the row; the first item view and the first arrow are the templates for more.
    Platform::Engine::Ref<Platform::Render::Text> TextDescription;
    std::vector<Platform::Engine::Ref<ItemGroupItemView>> ItemViews;
    std::vector<Platform::Engine::Ref<Platform::Engine::Transform>> Arrows;

    void SetGroup(const IItemGroup& itemGroup);
};

// The item-chain dialog: the chains the board makes now, each a row, scrolled to the chain of the item it
// was opened for (a chain the board does not make now comes last). Registered in the board screen's
// context only.
class ItemGroupDialogView final
    : public Platform::Engine::ComponentT<ItemGroupDialogView, Dialogs::DialogViewT<ItemGroupDialogData>> {
public:
    using Base = Dialogs::DialogViewT<ItemGroupDialogData>;

    void Init(std::shared_ptr<IMergeModel> mergeModel, std::shared_ptr<Books::IBookModel> bookModel);
    using InjectMethods = Platform::Di::Extend<Base::InjectMethods, &ItemGroupDialogView::Init>;

    // Set by whoever builds the dialog; the first row is the template for more.
    Platform::Engine::Ref<Platform::Render::Text> TextDescription;
    std::vector<Platform::Engine::Ref<ItemGroupView>> ItemGroupViews;
    Platform::Engine::Ref<Platform::Ui::ScrollRect> ScrollRect;

    void SetDialogData(ItemGroupDialogData data) override;
    void UpdateState();

    // The chains shown, in row order.
    const std::vector<std::shared_ptr<const IItemGroup>>& ItemGroups() const { return _itemGroups; }
    // The row scrolled into view.
    int ShownIndex() const { return _shownIndex; }

private:
    Platform::Tasks::Task<> ScrollToAsync(int index);

    std::shared_ptr<IMergeModel> _mergeModel;
    std::shared_ptr<Books::IBookModel> _bookModel;
    Platform::Engine::PerInstance<std::vector<std::shared_ptr<const IItemGroup>>> _itemGroups;
    int _shownIndex = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
