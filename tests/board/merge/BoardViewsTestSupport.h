/*
 * Sets up cell and item views in memory around a real board model, so that view tests can point
 * at, drag and place items without a saved scene. The fixture's constructor registers art, fills
 * the model, creates the canvas and pointer input, builds the view templates and then binds and
 * initializes the container; the order matters because later steps use objects made by earlier
 * ones. A test that shows items goes on with LoadPools, then MakeBoard for the cells, then Put,
 * which hands one item to both the model and its cell. ViewOn gives back the view that the cell
 * shows.
 */
#pragma once

#include "board/merge/IItemApplicationModel.h"
#include "board/merge/ItemState.h"
#include "board/merge/MergeCacheService.h"
#include "board/merge/MergeCellView.h"
#include "board/merge/MergeItemAssetViews.h"
#include "board/merge/MergeItemView.h"
#include "board/merge/MergeModel.h"
#include "framework/analytics/IAnalyticsService.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "framework/common/ui/ElevateView.h"
#include "framework/common/ui/NoRenderingGraphic.h"
#include "framework/customtime/API/IGameClock.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/FakeAssetProvider.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/di/MemoryPool.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Templates.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/tasks/Task.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/ScriptedPointerInput.h"
#include "tests/board/merge/MergeTestSupport.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge::Testing {

// The ids a quest wants, set by the test.
class FakeItemApplicationModel final : public IItemApplicationModel {
public:
    bool IsApplicable(const std::string& itemId) const override { return wanted.contains(itemId); }
    // A set iterates in sorted order, so the list comes out sorted and without duplicates,
    // whatever order the test named the ids in.
    std::vector<std::string> GetAllApplicableItems() const override { return {wanted.begin(), wanted.end()}; }
    // Replaces the whole set instead of adding to it, so an empty set clears the earlier wishes.
    void Want(std::set<std::string> ids) {
        wanted = std::move(ids);
        // Raised after the new set is in place, so a listener that asks IsApplicable from its
        // handler gets the new answer.
        ItemApplicationStateChanged.Raise();
    }
    // Writing to this directly changes the answers but raises no event; Want does both.
    std::set<std::string> wanted;
};

// A chain wood_1 -> wood_2 -> wood_3 whose icons are pictures, a chain of stones none of which is active,
// a lootbox with one charge a minute, a consumable, a booster with its own view template, a bonus level and a
// plain item, with a blocker's two priced levels.
inline constexpr const char* BoardViewsCatalogue = R"({
  "items": [
    {"id": "wood_1", "type": "item", "name": "Twig", "iconAsset": "icons/wood_1", "animationAsset": "anim/wood_1"},
    {"id": "wood_2", "type": "item", "name": "Stick", "iconAsset": "icons/wood_2", "sellPrice": {"type": "dust", "value": 2}},
    {"id": "wood_3", "type": "item", "name": "Log", "iconAsset": "icons/wood_3", "unlockPrice": {"type": "hard", "value": 4}},
    {"id": "stone_1", "type": "item", "iconAsset": "icons/stone_1"}, {"id": "stone_2", "type": "item"},
    {"id": "chest", "type": "lootbox", "iconAsset": "icons/chest", "chargeTime": 60, "chargesMax": 1,
     "speedUpPrice": {"type": "hard", "value": 3}, "sellPrice": {"type": "dust", "value": 5}},
    {"id": "coffee", "type": "consumable", "iconAsset": "icons/coffee", "sellPrice": {"type": "dust", "value": 1}},
    {"id": "multiplier", "type": "booster", "iconAsset": "views/multiplier"},
    {"id": "potions", "type": "gameBonusLevel", "iconAsset": "icons/potions"},
    {"id": "bramble", "type": "item", "iconAsset": "icons/bramble", "sellPrice": {"type": "dust", "value": 1}}
  ],
  "itemGroups": [
    {"id": "wood", "title": "Woodwork", "description": "From a twig to a log.", "mergeRules": [
      {"recipe": "wood_1", "result": {"id": "wood_2"}}, {"recipe": "wood_2", "result": {"id": "wood_3"}}]},
    {"id": "stone", "description": "Stones.", "mergeRules": [{"recipe": "stone_1", "result": {"id": "stone_2"}}]}
  ],
  "defaultBubbleTimeToActivate": 30,
  "blockerUnlockPrice": [{"type": "hard", "value": 5}, {"type": "hard", "value": 10}]
})";

// The board's cells and item views on an overlay canvas, driven by scripted pointers: a container with the
// board model (the catalogue above, wood active), the asset cache and its pools, the game clock and the
// wanted items, templates of every view built in code, and cells placed by hand.
class BoardViewsTest : public Platform::Testing::EngineTest {
protected:
    static constexpr float CellSize = 140.f;

    // Runs after the member initializers below, so the provider, input, model and container used
    // here already exist.
    BoardViewsTest() {
        namespace Art = Platform::Render::PlaceholderArt;
        auto& catalogue = Platform::Assets::Addressables::Catalogue();
        catalogue.SetProvider(provider);
        int tier = 1;
        // stone_2 is left out because its catalogue entry has no icon, and multiplier because its
        // asset is a template, registered further down.
        for (const auto* id : {"wood_1", "wood_2", "wood_3", "stone_1", "chest", "coffee", "potions", "bramble"}) {
            // The factory captures tier by value and keeps the number it was registered with:
            // wood_1 draws tier 1, wood_2 tier 2, and so on up to bramble with 8. A reference
            // would see later increments and then outlive the local.
            catalogue.RegisterSprite(std::string("icons/") + id, [tier] { return Art::Item(Art::ItemShape::Square, tier); });
            ++tier;
        }
        catalogue.RegisterSprite("anim/wood_1", [] { return Art::Item(Art::ItemShape::Circle, 1); });
        // The factory captures nothing from the fixture, so it does not depend on the lifetime of
        // any member.
        Platform::Engine::Templates::Register("MultiplierViewTemplate", [] {
            auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("Multiplier");
            auto& view = root->AddComponent<MergeItemAssetView>();
            view.Picture = &root->AddComponent<Platform::Render::Image>();
            view.Picture->Sprite = Art::Item(Art::ItemShape::Star, 9);
            return root;
        });
        // Ties the address in the multiplier's iconAsset to the template name registered above;
        // both strings must match theirs exactly.
        catalogue.RegisterEngineTemplate("views/multiplier", "MultiplierViewTemplate");

        storage->Initialize();
        model->Initialize();
        // The catalogue has to be in the model before the next line can find a group in it.
        model->UpdateConfig(ReadMergeConfig(BoardViewsCatalogue));
        // The group is looked up through one of its items, not through its own id, wood.
        std::vector<std::shared_ptr<const IItemGroup>> active{model->GetItemGroup("wood_1")};
        model->SetActiveItemGroups(active);

        auto& canvasObject = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("Canvas");
        canvasObject.AddComponent<Platform::Engine::Canvas>();
        canvasObject.AddComponent<Platform::Ui::GraphicRaycaster>();
        canvas = &canvasObject;
        // Something under the pointer everywhere, as the board screen's backdrop is.
        auto& backdrop = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("Backdrop", canvasObject);
        // Anchors on opposite corners with a zero size delta stretch the backdrop over the whole
        // canvas.
        backdrop.GetRectTransform()->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        backdrop.GetRectTransform()->SetSizeDelta({0.f, 0.f});
        // Alpha 0 keeps the image invisible while it still counts as a graphic that the raycaster
        // can hit.
        backdrop.AddComponent<Platform::Render::Image>().Color = Platform::Engine::Color(0.f, 0.f, 0.f, 0.f);
        auto& events = Platform::Engine::GameObject::Create("EventSystem").AddComponent<Platform::Ui::EventSystem>();
        // From here on a test moves and presses the pointer through the input member.
        events.SetInput(input);
        pools = &Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>("Pools", canvasObject);

        MergeCacheService::Config config;
        // The config holds plain pointers to components. The Build methods keep the owning objects
        // in templates, which is what keeps these pointers valid after each method returns.
        config.DefaultTemplate = &BuildAssetTemplate("Default");
        config.IconSpriteContainer = &BuildAssetTemplate("IconContainer");
        config.AnimationSpriteContainer = &BuildAssetTemplate("AnimationContainer");
        // The icon, animation and modifier pools, and the item view pool bound below, share the
        // one Pools object as parent.
        config.IconPoolRoot = &pools->GetTransform();
        config.AnimationPoolRoot = &pools->GetTransform();
        config.LockedModifier = &BuildModifierTemplate("Locked");
        config.BubbleModifier = &BuildModifierTemplate("Bubble");
        config.BlockerModifier = &BuildModifierTemplate("Blocker");
        config.ModifierPoolRoot = &pools->GetTransform();

        // The fixture's own instances are bound, so a test that changes clock or wanted changes
        // what the injected classes see.
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container.Bind<Platform::Di::Instantiator>().FromInstance(instantiator);
        container.BindInterfacesAndSelfTo<MergeModel>().FromInstance(model);
        container.Bind<CustomTime::API::IGameClock>().FromInstance(clock);
        container.Bind<IItemApplicationModel>().FromInstance(wanted);
        // Bound as single, so the cache resolved at the end of the constructor is the same one the
        // container hands to others.
        container.BindInterfacesAndSelfTo<MergeCacheService>().AsSingle().WithArguments(config);
        // Built before the binding below, which takes the pointer's value at that moment; any
        // earlier it would still be null.
        itemViewTemplate = &BuildItemViewTemplate();
        Platform::Di::BindMonoMemoryPool<MergeItemView::Pool, MergeItemView>(
            container, {itemViewTemplate, &pools->GetTransform(), 0});
        // Comes after the last binding, since the objects created from here on may ask for any of
        // them.
        container.ResolveRoots();
        container.Initialize();
        cache = container.Resolve<MergeCacheService>();
    }
    // The body runs before any member is destroyed, so whatever the container disposes can still
    // reach the model, the clock and the templates.
    ~BoardViewsTest() override { container.Dispose(); }

    // Runs the cache's load to its end.
    void LoadPools() {
        // The constructor does not call this; a test that needs loaded pools does so itself.
        auto load = cache->CreateAssetPoolsAsync({});
        // A frame is stepped between checks so that the load can progress. After 30 frames the
        // loop gives up, so a stuck load ends as a failed assertion and not as a hang.
        for (int frame = 0; frame < 30 && !load.IsCompleted(); ++frame) {
            Step();
        }
        // Unfinished, failed and cancelled loads all fail here. ASSERT returns from this method
        // but not from the calling test, which carries on unless it checks for a fatal failure.
        ASSERT_TRUE(load.IsCompletedSuccessfully());
    }

    // A cell of the board at a point of the screen (pixels from the bottom left), with its hit area.
    MergeCellView& AddCell(int index, Platform::Engine::Vector2 screen) {
        // The new cell is not added to the cells member, so one made by a direct call cannot be
        // reached through Put or ViewOn, which index that vector.
        auto& object = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>(
            "Cell" + std::to_string(index), *canvas);
        auto& rect = *object.GetRectTransform();
        // With both anchors on the bottom left corner, the position is measured from there and the
        // size delta is the full size.
        rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect.SetSizeDelta({CellSize, CellSize});
        rect.SetAnchoredPosition(screen);
        object.AddComponent<Platform::Render::Image>().Sprite = Platform::Render::PlaceholderArt::White();
        // Goes through the instantiator instead of AddComponent so that the container can supply
        // the cell view's dependencies.
        auto& cell = instantiator->InstantiateComponent<MergeCellView>(object);
        cell.SetData(index);
        return cell;
    }

    // A board of `width` x `height` cells, cell i at column i % width and row i / width from the bottom
    // left, each CellSize apart, starting at (100, 100).
    void MakeBoard(int width, int height, std::shared_ptr<FieldStateMap> map = std::make_shared<FieldStateMap>()) {
        // The default map is created anew for each call, so boards do not share one. The state is
        // handed over and applied before the first cell view is made.
        model->UpdateState(std::move(map), width * height, width);
        model->ApplyMergeState();
        for (int i = 0; i < width * height; ++i) {
            // Filled in index order from an empty vector, so cells[i] is the cell with index i. A
            // second call would append behind the first board and break that, so a test makes one
            // board.
            cells.push_back(&AddCell(i, CellCenter(i, width)));
        }
    }
    // Integer division gives the row, so width must not be zero. With width 3, index 5 is column 2
    // of row 1, and its centre is (100 + 280, 100 + 140) = (380, 240).
    static Platform::Engine::Vector2 CellCenter(int index, int width) {
        return {100.f + CellSize * static_cast<float>(index % width), 100.f + CellSize * static_cast<float>(index / width)};
    }

    // Places a new item on the model's cell and shows it on the cell view.
    std::shared_ptr<ItemState> Put(int cell, const std::string& id, ItemModifier modifier = ItemModifier::None,
                                   std::int32_t level = 0) {
        // MakeBoard has to come first and the cell must lie on that board, since cells is indexed
        // without a check.
        auto item = std::make_shared<ItemState>();
        item->SetId(id);
        item->SetModifier(modifier);
        item->SetModifierLevel(level);
        // The model gets the item before the view does, so a view that consults the model finds it
        // there. Both calls receive the same ItemState, which is also returned for the test to
        // inspect or change.
        model->SetFieldCell(cell, item, false);
        cells[static_cast<std::size_t>(cell)]->SetItem(item, false);
        return item;
    }

    // Dereferences the cell's item view at once, so the cell must already show an item.
    MergeItemView& ViewOn(int cell) const { return *cells[static_cast<std::size_t>(cell)]->ItemView(); }

    static Platform::Engine::GameObject& Child(Platform::Engine::GameObject& parent, const std::string& name,
                                               float size = CellSize) {
        auto& object = Platform::Engine::GameObject::Create<Platform::Engine::RectTransform>(name, parent);
        object.GetRectTransform()->SetSizeDelta({size, size});
        return object;
    }

    // A picture's view: the picture is drawn by an image on the same object.
    MergeItemAssetView& BuildAssetTemplate(const std::string& name) {
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>(name);
        auto& view = root->AddComponent<MergeItemAssetView>();
        view.Picture = &root->AddComponent<Platform::Render::Image>();
        // The picture lets the pointer through, so it does not cover the item view's own hit area.
        view.Picture->RaycastTarget = false;
        // Shares ownership of the object; otherwise root would be its last owner and the returned
        // reference would dangle.
        templates.push_back(root);
        return view;
    }

    // An overlay with three idle animations, a removal and an activation per level, each half a second.
    MergeItemModifierView& BuildModifierTemplate(const std::string& name) {
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>(name);
        auto& view = root->AddComponent<MergeItemModifierView>();
        view.AssetRoot = &Child(*root, "Asset").GetTransform();
        auto data = std::make_shared<Platform::Anim::SkeletonData>();
        data->Name = name;
        for (const auto* kind : {"idle", "remove", "activate"}) {
            // Three kinds by three levels make nine animations, named idle0 to activate2. The
            // view's lists below refer to them by name, so the two must agree.
            for (int level = 0; level < 3; ++level) {
                auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
                animation->Name = std::string(kind) + std::to_string(level);
                animation->Duration = 0.5f;
                data->Animations.push_back(animation);
            }
        }
        auto& skeleton = Child(*root, "Skeleton").AddComponent<Platform::Anim::SkeletonGraphic>();
        skeleton.Player.Data = data;
        skeleton.RaycastTarget = false;
        view.Skeleton = &skeleton;
        // Idle and activation names stand in level order, one per level, while the removal list
        // holds a single name.
        view.IdleAnimations = {"idle0", "idle1", "idle2"};
        view.RemoveAnimations = {"remove0"};
        view.ActivateAnimations = {"activate0", "activate1", "activate2"};
        templates.push_back(root);
        return view;
    }

    // An item view: its hit area on its own object, the marks, a canvas to lift it while dragged.
    MergeItemView& BuildItemViewTemplate() {
        auto root = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("ItemView");
        // 130 by 130 inside a cell of 140, which leaves a rim of 5 on each side when the item is
        // centred.
        root->GetRectTransform()->SetSizeDelta({CellSize - 10.f, CellSize - 10.f});
        root->AddComponent<Common::NoRenderingGraphic>();
        root->AddComponent<Platform::Engine::Canvas>();
        root->AddComponent<Common::ElevateView>(0, 20);
        auto& view = root->AddComponent<MergeItemView>();
        view.ItemAssetRoot = &Child(*root, "Asset").GetTransform();
        view.LayerSelected = &Child(*root, "Selected");
        view.LayerEnergy = &Child(*root, "Energy");
        view.LayerClock = &Child(*root, "Clock").AddComponent<Platform::Render::Image>();
        // The clock is the one mark here that has an image; with hits turned off it cannot take
        // the pointer from the item's hit area.
        view.LayerClock->RaycastTarget = false;
        view.LayerCheckmark = &Child(*root, "Checkmark");
        view.LayerDrop = &Child(*root, "Drop");
        view.LayerMergeHighlight = &Child(*root, "Highlight");
        view.LayerHint = &Child(*root, "Hint");
        templates.push_back(root);
        return view;
    }

    // Member order matters: they are built from top to bottom and destroyed in reverse. The data
    // folder therefore outlives the storage, and storage and clock exist before the model that
    // takes them.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<Platform::Assets::FakeAssetProvider> provider = std::make_shared<Platform::Assets::FakeAssetProvider>();
    std::shared_ptr<Platform::Ui::ScriptedPointerInput> input = std::make_shared<Platform::Ui::ScriptedPointerInput>();
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    // A fixed starting moment keeps time-based results the same on every run.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock = std::make_shared<Fablegrove::Testing::FakeGameClock>(
        Platform::Core::DateTime(2024, 5, 1, 9, 0, 0, Platform::Core::DateTimeKind::Utc));
    std::shared_ptr<FakeItemApplicationModel> wanted = std::make_shared<FakeItemApplicationModel>();
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    std::shared_ptr<MergeModel> model = std::make_shared<MergeModel>(storage, clock);
    // Owns the objects behind the raw template pointers, itemViewTemplate among them. It stands
    // above the container and so outlives it.
    std::vector<std::shared_ptr<Platform::Engine::GameObject>> templates;
    Platform::Engine::GameObject* canvas = nullptr;
    Platform::Engine::GameObject* pools = nullptr;
    // Pointers without ownership, indexed by cell number and filled by MakeBoard.
    std::vector<MergeCellView*> cells;
    MergeItemView* itemViewTemplate = nullptr;
    Platform::Di::DiContainer container;
    // Built from the container, so it has to be declared after it.
    std::shared_ptr<Platform::Di::Instantiator> instantiator = std::make_shared<Platform::Di::Instantiator>(container);
    std::shared_ptr<MergeCacheService> cache;
};

} // namespace Quillmoor::Fablegrove::Merge::Testing
