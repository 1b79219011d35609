// The item-chain dialog: the chains the board makes now, the row of the item it was opened for, the arrows
// between the items of a line, and the items the player has not found yet.
#include "economy/books/IBook.h"
#include "economy/books/IBookModel.h"
#include "economy/merge/ItemGroupViews.h"
#include "platform/engine/Templates.h"
#include "platform/render/RectMask.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "tests/economy/merge/BoardScreenTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

// Tests compare the dialog's heading with this book's title. The getters return references, so the
// strings are members and stay valid as long as the book does.
class Book final : public Books::IBook {
public:
    const std::string& Id() const override { return _id; }
    const std::string& Title() const override { return _title; }
    const std::string& Caption() const override { return _empty; }
    const std::string& Description() const override { return _empty; }
    const std::string& BookAsset() const override { return _empty; }
    const std::string& MergeScreenAsset() const override { return _empty; }
    std::int32_t MaxProgress() const override { return 1; }
    std::int32_t Progress() const override { return 0; }

private:
    std::string _id = "garden";
    std::string _title = "The Old Garden";
    std::string _empty;
};

// ActiveBook() hands out the one book while Books() stays empty, so the heading the tests expect
// can only come from the active book.
class Shelf final : public Books::IBookModel {
public:
    std::shared_ptr<const Books::IBook> ActiveBook() const override { return book; }
    Platform::Core::ReadOnlyList<const Books::IBook> Books() const override { return {}; }
    std::shared_ptr<const Books::IBook> book = std::make_shared<Book>();
};

// A nine-item chain next to the fixture's wood and stone chains, and an item of no chain.
constexpr const char* LongChain = R"({"items": [
    {"id":"wood_1","type":"item","iconAsset":"icons/wood_1"},{"id":"wood_2","type":"item"},
    {"id":"stone_1","type":"item"},{"id":"stone_2","type":"item"},
    {"id":"n1","type":"item"},{"id":"n2","type":"item"},{"id":"n3","type":"item"},{"id":"n4","type":"item"},
    {"id":"n5","type":"item"},{"id":"n6","type":"item"},{"id":"n7","type":"item"},{"id":"n8","type":"item"},
    {"id":"n9","type":"item"},{"id":"lone","type":"item"}],
  "itemGroups": [
    {"id":"wood","description":"Wood.","mergeRules":[{"recipe":"wood_1","result":{"id":"wood_2"}}]},
    {"id":"stone","description":"Stone.","mergeRules":[{"recipe":"stone_1","result":{"id":"stone_2"}}]},
    {"id":"nine","description":"Nine.","mergeRules":[
      {"recipe":"n1","result":{"id":"n2"}},{"recipe":"n2","result":{"id":"n3"}},{"recipe":"n3","result":{"id":"n4"}},
      {"recipe":"n4","result":{"id":"n5"}},{"recipe":"n5","result":{"id":"n6"}},{"recipe":"n6","result":{"id":"n7"}},
      {"recipe":"n7","result":{"id":"n8"}},{"recipe":"n8","result":{"id":"n9"}}]}]})";

class ItemGroupDialogTest : public BoardScreenTest {
protected:
    ItemGroupDialogTest() {
        // Bound before Open() instantiates a dialog, so that the dialog can be given this model.
        container.Bind<Books::IBookModel>().FromInstance(books);
        // The configuration has to be in place before the next line, which looks the chains up in
        // it.
        model->UpdateConfig(ReadMergeConfig(LongChain));
        // GetItemGroup takes the id of an item, not of a chain: "wood_1" gives the wood chain and
        // "n1" the nine-item one. Stone is configured but left out, which makes it the chain the
        // board does not make now. The order matters too, as the tests expect wood at index 0 and
        // nine at index 1.
        std::vector<std::shared_ptr<const IItemGroup>> active{model->GetItemGroup("wood_1"), model->GetItemGroup("n1")};
        model->SetActiveItemGroups(active);
    }

    // The dialog as its template builds it: a title, a scrolled list of rows, each a row of items with
    // arrows between them.
    ItemGroupDialogView& Open(ItemGroupDialogData data) {
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("ItemGroupDialog");
        root->GetRectTransform()->SetSizeDelta({800.f, 600.f});
        auto& dialog = root->AddComponent<ItemGroupDialogView>();
        dialog.TextDescription = &Label(*root, "Title");
        auto& viewport = Child(*root, "Viewport", 600.f);
        viewport.AddComponent<Platform::Render::RectMask>();
        auto& content = Child(viewport, "Content", 600.f);
        // Anchored and pivoted at its top edge, the content grows downwards, and scrolling towards
        // the last row raises its anchored y. The scroll test relies on that direction.
        content.GetRectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        content.GetRectTransform()->SetPivot({0.5f, 1.f});
        auto& rows = content.AddComponent<Platform::Ui::GridLayoutGroup>();
        // Two rows of 300 take up the 600 given to the dialog as its height, so a third row goes
        // past it and leaves something to scroll to.
        rows.CellSize = {600.f, 300.f};
        rows.ConstraintCount = 1;
        rows.FitHeight = true;
        auto& scroll = root->AddComponent<Platform::Ui::ScrollRect>();
        scroll.SetViewport(viewport.GetRectTransform());
        scroll.SetContent(content.GetRectTransform());
        dialog.ScrollRect = &scroll;
        auto& row = Child(content, "Row", 300.f);
        auto& group = row.AddComponent<ItemGroupView>();
        group.TextDescription = &Label(row, "Description");
        // The items and arrows take turns in a line of their own, under the description.
        auto& items = Child(row, "Items", 600.f);
        auto& item = Child(items, "Item", 80.f);
        auto& itemView = item.AddComponent<ItemGroupItemView>();
        itemView.Icon = &item.AddComponent<Platform::Render::Image>();
        itemView.IconNotFound = &Child(item, "NotFound", 80.f).AddComponent<Platform::Render::Image>();
        // One item and one arrow are all the template holds. A chain of nine needs nine and eight,
        // so the view has to make the others itself when it gets its data.
        group.ItemViews = {&itemView};
        group.Arrows = {&Child(items, "Arrow", 20.f).GetTransform()};
        // A single row here as well; the dialog adds one for each further chain it lists.
        dialog.ItemGroupViews = {&group};
        // The fixture keeps the template after this function returns.
        templates.push_back(root);
        // The reference is to the copy under the canvas, not to the template. Data is set only
        // once the copy exists, because filling the rows needs the book and the board model.
        auto& made = *instantiator->InstantiatePrefab(*root, &canvas->GetTransform()).GetComponent<ItemGroupDialogView>();
        made.SetDialogData(std::move(data));
        return made;
    }

    // The rows on show.
    static int Rows(const ItemGroupDialogView& dialog) {
        // Counted by active state and not by the length of the list, so a row that is kept but
        // switched off does not count.
        return static_cast<int>(std::count_if(dialog.ItemGroupViews.begin(), dialog.ItemGroupViews.end(),
                                              [](const auto& row) { return row->GetGameObject().ActiveSelf(); }));
    }

    // Its initializer runs before the constructor's body, so the pointer is already set when the
    // constructor binds it.
    std::shared_ptr<Shelf> books = std::make_shared<Shelf>();
};

TEST_F(ItemGroupDialogTest, ANineItemChainShowsEightArrowsHidingTheOnesWhereALineEnds) {
    auto& dialog = Open({ItemGroupDialogMode::ItemInfo, "n3"});
    EXPECT_EQ(dialog.TextDescription->Value, "The Old Garden");
    // The chain of n3 is among the active ones, so no third row is added and the dialog opens at
    // index 1.
    ASSERT_EQ(dialog.ItemGroups().size(), 2u);
    EXPECT_EQ(dialog.ShownIndex(), 1);
    auto& row = *dialog.ItemGroupViews[1];
    EXPECT_EQ(row.TextDescription->Value, "Nine.");
    ASSERT_EQ(row.ItemViews.size(), 9u);
    ASSERT_EQ(row.Arrows.size(), 8u);
    std::vector<bool> shown;
    for (const auto& arrow : row.Arrows) {
        shown.push_back(arrow->GetGameObject().ActiveSelf());
    }
    // Arrow i follows item i, and a line holds four items: 0 to 3, 4 to 7, then 8 alone. Arrows 3
    // and 7 would point past the end of a line, so those two are hidden and the other six stay.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, true, true, true, false}));
    // Item i sits at sibling index 2i and arrow i at 2i + 1, so item 4 is at 8 and arrow 3 just
    // before it at 7. The grid places children in sibling order, so a wrong index would put an
    // arrow between the wrong items.
    EXPECT_EQ(row.ItemViews[4]->GetTransform().GetSiblingIndex(), 8) << "items and arrows take turns";
    EXPECT_EQ(row.Arrows[3]->GetSiblingIndex(), 7);
    const auto& [name, properties] = analytics->events.back();
    EXPECT_EQ(name, "ItemInfoOpened");
    EXPECT_EQ(std::get<std::string>(properties.at("Item").Raw()), "n3");
    EXPECT_EQ(std::get<std::string>(properties.at("Group").Raw()), "n3") << "the id of the config found";
}

TEST_F(ItemGroupDialogTest, AChainTheBoardDoesNotMakeNowComesLastAndIsScrolledTo) {
    auto& dialog = Open({ItemGroupDialogMode::GoalInfo, "stone_2"});
    // Wood and nine are active; stone is appended after them for this dialog, which puts it at
    // index 2.
    ASSERT_EQ(dialog.ItemGroups().size(), 3u);
    EXPECT_EQ(dialog.ItemGroups().back()->Id(), "stone");
    EXPECT_EQ(dialog.ShownIndex(), 2);
    // The mode picks the name of the event: GoalInfo here, ItemInfo in the test above.
    EXPECT_EQ(analytics->events.back().first, "GoalInfoOpened");
    // Read before any frame runs, because the move to the last row takes place during the frames
    // that follow.
    const auto top = dialog.ScrollRect->Content()->AnchoredPosition();
    StepFrames(2);
    EXPECT_GT(dialog.ScrollRect->Content()->AnchoredPosition().y, top.y) << "scrolled down to the last row";

    // An id without configuration, and an item of no chain, open at the first chain and add no row.
    for (const auto* id : {"ghost", "lone"}) {
        // Each pass opens a new dialog. Finding two chains again also shows that the stone row
        // opened above was not added to the board's active chains.
        auto& opened = Open({ItemGroupDialogMode::ItemInfo, id});
        EXPECT_EQ(opened.ShownIndex(), 0) << id;
        EXPECT_EQ(opened.ItemGroups().size(), 2u) << id;
        EXPECT_EQ(Rows(opened), 2) << id;
    }
}

TEST_F(ItemGroupDialogTest, AnItemNeverFoundShowsTheNotFoundPictureInPlaceOfItsIcon) {
    auto placed = std::make_shared<ItemState>();
    placed->SetId("wood_1");
    // The board starts from an empty field, and placing wood_1 in cell 0 afterwards is what makes
    // it count as found. Wood_2 is never placed.
    model->UpdateState(std::make_shared<FieldStateMap>(), 3, 3);
    model->ApplyMergeState();
    model->SetFieldCell(0, placed, false);
    auto& dialog = Open({ItemGroupDialogMode::ItemInfo, "wood_1"});
    // Wood is the first active chain, so its row is number 0, with wood_1 and wood_2 as its items.
    auto& row = *dialog.ItemGroupViews[0];
    EXPECT_TRUE(row.ItemViews[0]->Icon->GetGameObject().ActiveSelf()) << "wood_1 was on the board";
    EXPECT_FALSE(row.ItemViews[0]->IconNotFound->GetGameObject().ActiveSelf());
    EXPECT_FALSE(row.ItemViews[1]->Icon->GetGameObject().ActiveSelf()) << "wood_2 never was";
    EXPECT_TRUE(row.ItemViews[1]->IconNotFound->GetGameObject().ActiveSelf());
    // The frames give the icon time to load before the two sprites are compared; wood_1 is the one
    // item in the configuration with an icon asset.
    StepFrames(5);
    EXPECT_EQ(row.ItemViews[0]->IconNotFound->Sprite, row.ItemViews[0]->Sprite()) << "the icon, for its silhouette";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
