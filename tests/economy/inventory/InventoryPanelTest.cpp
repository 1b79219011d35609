/*
 * Drives the bag's panel as a player or a reward would and checks what becomes visible. Build
 * assembles the panel from bare objects, and the tests then act through the toggle, the item
 * buttons, the model or the service. Model changes flow to the item views, taps go through the
 * service to the fake board, and a reward opens and closes the panel through the same service.
 * Animations are followed by name, frame by frame, on a skeleton that has timing but no movement.
 */
#include "board/merge/ItemValue.h"
#include "economy/hud/HudElementView.h"
#include "economy/inventory/InventoryItemView.h"
#include "economy/inventory/InventoryModel.h"
#include "economy/inventory/InventoryPanelView.h"
#include "economy/inventory/InventoryService.h"
#include "framework/common/ui/ElevateView.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonAnimationState.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "presentation/dialogs/DialogTextView.h"
#include "presentation/dialogs/DialogView.h"
#include "tests/board/merge/ItemViewsTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/economy/inventory/InventoryFakes.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Inventory::Testing {
namespace {

using Platform::Engine::GameObject;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector3;

constexpr float AnimationSeconds = 0.5f;

// The four names are the ones the tests read back through Playing. Sampling does nothing, because
// only names and durations matter here.
std::shared_ptr<const Platform::Anim::SkeletonData> BagSkeleton() {
    auto data = std::make_shared<Platform::Anim::SkeletonData>();
    data->Name = "Bag";
    for (const auto* name : {"open", "close", "idle_open", "idle_close"}) {
        auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
        animation->Name = name;
        animation->Duration = AnimationSeconds;
        animation->Sample = [](Platform::Anim::Skeleton&, float) {};
        data->Animations.push_back(animation);
    }
    return data;
}

// The bag's panel on an always active object, its bag shown only in the board's HUD mode; the real bag
// services over a fake board, the recording dialogs and the real screen locations. The HUD mode is Home,
// where the bag is hidden.
class InventoryPanelTest : public Merge::Testing::ItemViewsTest {
protected:
    // The service and the panel get the same model instance, so an item taken through the service
    // shows up on the panel. The bindings have to be in place before Build, which instantiates the
    // panel through the container.
    InventoryPanelTest() {
        service->AService::Inject(analytics);
        service->Initialize();
        container.Bind<IInventoryModel>().FromInstance(model);
        container.Bind<IInventoryService>().FromInstance(service);
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogs);
        container.Bind<ScreenLocation::IScreenLocationService>().FromInstance(locations);
        container.Bind<Hud::IHudModel>().FromInstance(hudModel);
    }
    ~InventoryPanelTest() override { service->Dispose(); }

    // Wires a detached template, then instantiates it so that the panel gets its dependencies, and
    // returns that instance. Tests have to work through the returned panel; the local `panel` is
    // only the template.
    InventoryPanelView& Build() {
        panelTemplate = GameObject::CreateDetached<RectTransform>("InventoryPanel");
        auto& panel = panelTemplate->AddComponent<InventoryPanelView>();
        // The bag is a child of the object that carries InventoryPanelView, so hiding the bag
        // leaves the panel's own object active and able to show it again.
        auto& bagObject = GameObject::Create<RectTransform>("Bag", *panelTemplate);
        bagObject.AddComponent<Platform::Engine::Canvas>();
        panel.Elevate = &bagObject.AddComponent<Common::ElevateView>(0, 120);
        panel.HudElement = &bagObject.AddComponent<Hud::HudElementView>();
        // Merge is the only mode listed, so in any other mode the bag is hidden unless something
        // opens it.
        panel.HudElement->States = {Hud::HudMode::Merge};
        auto& skeleton =
            GameObject::Create<RectTransform>("Skeleton", bagObject).AddComponent<Platform::Anim::SkeletonGraphic>();
        skeleton.Player.Data = BagSkeleton();
        panel.BagGraphic = &skeleton;
        panel.Toggle = &GameObject::Create<RectTransform>("Toggle", bagObject).AddComponent<Platform::Ui::Toggle>();
        auto& origin = GameObject::Create<RectTransform>("Origin", bagObject);
        // Moves the origin off its parent's anchor, so that its position can be told apart from
        // Vector3(), which the reward test reads as "no location".
        origin.GetRectTransform()->SetAnchoredPosition({300.f, -150.f});
        panel.Origin = &origin.GetTransform();
        panel.Mask = &GameObject::Create<RectTransform>("Mask", bagObject);
        auto& scroll = GameObject::Create<RectTransform>("List", bagObject);
        panel.ScrollView = &scroll.AddComponent<Platform::Ui::ScrollRect>();
        auto& content = GameObject::Create<RectTransform>("Content", scroll);
        panel.Content = &content;
        panel.EmptyHint = &GameObject::Create<RectTransform>("Empty", scroll);
        auto& item = AddItemView<InventoryItemView>(GameObject::Create<RectTransform>("Item", content));
        item.GetGameObject().AddComponent<Platform::Ui::Button>();
        // Only one view is supplied. A bag with two kinds of items therefore makes the panel add
        // views itself, which the first test relies on.
        panel.ItemViews = {&item};

        auto& shown = *instantiator->InstantiatePrefab(*panelTemplate).GetComponent<InventoryPanelView>();
        Step();
        return shown;
    }

    // Gives the name of the animation on track 0, or an empty string when nothing is playing
    // there.
    std::string Playing(InventoryPanelView& panel) {
        const auto entry = panel.BagGraphic->AnimationState()->GetCurrent(0);
        return entry && entry->Animation() ? entry->Animation()->Name : "";
    }

    // Skips views that are missing, inactive or without an item, so spare views do not count. Two
    // bombs read as "bomb x2".
    std::vector<std::string> Shown(InventoryPanelView& panel) {
        std::vector<std::string> ids;
        for (const auto& view : panel.ItemViews) {
            if (view && view->GetGameObject().ActiveSelf() && view->Item()) {
                std::string entry = view->Item()->Id();
                entry += " x";
                entry += std::to_string(view->Item()->Count());
                ids.push_back(entry);
            }
        }
        return ids;
    }

    std::shared_ptr<InventoryModel> model = std::make_shared<InventoryModel>(clock);
    std::shared_ptr<FakeMergeService> board = std::make_shared<FakeMergeService>();
    std::shared_ptr<FakeScenarioService> scenario = std::make_shared<FakeScenarioService>();
    // The network fake is not kept in a member because no test here looks at it, while the board
    // and the scenario are set or read later.
    std::shared_ptr<InventoryService> service = std::make_shared<InventoryService>(
        model, std::make_shared<FakeInventoryNetworkService>(), scenario, board, storage);
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogs =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<ScreenLocation::ScreenLocationService> locations =
        std::make_shared<ScreenLocation::ScreenLocationService>();
    std::shared_ptr<Hud::Testing::FakeHudModel> hudModel = std::make_shared<Hud::Testing::FakeHudModel>();
    std::shared_ptr<GameObject> panelTemplate;
};

TEST_F(InventoryPanelTest, TheBagShowsOnlyOnceItWasSeenAndThenItsItemsOrTheEmptyHint) {
    hudModel->SetMode(Hud::HudMode::Merge);
    auto& panel = Build();
    // The mode would allow the bag, so it is the model, which has not been given any items yet,
    // that keeps the toggle hidden.
    EXPECT_FALSE(panel.Toggle->GetGameObject().ActiveSelf()) << "a player who never had a booster";

    model->SetData(Items({{"bomb", 2}, {"rocket", 1}}));
    EXPECT_TRUE(panel.Toggle->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel.Content->ActiveSelf());
    EXPECT_FALSE(panel.EmptyHint->ActiveSelf());
    EXPECT_EQ(Shown(panel), (std::vector<std::string>{"bomb x2", "rocket x1"}));

    // A count that changes while the bag is closed shows when it opens, and follows while it is open.
    model->AddItem("bomb", 3);
    panel.Toggle->SetIsOn(true);
    // Two bombs from the list and three added while the bag was closed make five.
    EXPECT_EQ(Shown(panel), (std::vector<std::string>{"bomb x5", "rocket x1"}));
    EXPECT_EQ(panel.ItemViews[0]->CountText->Value, "5");
    Step();
    model->AddItem("bomb", 1);
    // Five and one make six, read without a Step in between: the open panel updates the text while
    // the model is changing.
    EXPECT_EQ(panel.ItemViews[0]->CountText->Value, "6");

    // An empty list swaps the content for the hint but leaves the toggle, because the model
    // remembers that the bag was seen.
    model->SetData({});
    EXPECT_TRUE(panel.Toggle->GetGameObject().ActiveSelf()) << "seen once, shown for good";
    EXPECT_TRUE(panel.EmptyHint->ActiveSelf());
    EXPECT_FALSE(panel.Content->ActiveSelf());
}

TEST_F(InventoryPanelTest, ATappedItemDropsOntoTheBoardOrStaysWithFieldIsFullAndTheBagClosesEitherWay) {
    hudModel->SetMode(Hud::HudMode::Merge);
    auto& panel = Build();
    model->SetData(Items({{"bomb", 2}}));

    const struct {
        int freeCell;
        int bombsLeft;
        bool fieldIsFull;
    } cases[] = {{-1, 2, true}, {7, 1, false}};
    // The cases build on each other. The refused drop comes first and must leave both bombs, so
    // that the successful one can go from 2 to 1.
    for (const auto& c : cases) {
        // Dialogs are cleared so the size counts only the current case. Spawns are kept, which is
        // why the latest is read with back().
        dialogs->infoDialogs.clear();
        board->nextCell = c.freeCell;
        // Opens the bag again for the second case, since the first tap closed it.
        panel.Toggle->SetIsOn(true);
        Step();
        // The count, the toggle and the dialog are checked right after the click with no Step, so
        // the whole drop has to finish within it.
        panel.ItemViews[0]->GetGameObject().GetComponent<Platform::Ui::Button>()->OnClick.Raise();
        ASSERT_FALSE(board->spawns.empty());
        EXPECT_EQ(board->spawns.back().itemId, "bomb");
        EXPECT_EQ(model->Items().front()->Count(), c.bombsLeft) << c.freeCell;
        EXPECT_FALSE(panel.Toggle->IsOn()) << "the bag closes";
        ASSERT_EQ(dialogs->infoDialogs.size(), c.fieldIsFull ? 1u : 0u) << c.freeCell;
        if (c.fieldIsFull) {
            const auto& error = dialogs->infoDialogs[0];
            EXPECT_TRUE(error.placement.IsOverlay);
            EXPECT_FALSE(error.placement.IsQueued);
            // The recording service keeps the dialog's prepare callback, so the test runs it on a
            // small dialog of its own, with just enough parts to receive the text.
            auto& errorObject = GameObject::Create("Error");
            auto& texts = errorObject.AddComponent<Dialogs::DialogTextView>();
            texts.DescriptionLabel =
                &GameObject::Create("Description", errorObject).AddComponent<Platform::Render::Text>();
            auto& view = errorObject.AddComponent<Dialogs::DialogView>();
            error.prepare(view);
            EXPECT_EQ(texts.DescriptionLabel->Value, "Field is full!");
        }
    }
    // Only the successful spawn reaches the scenario, with the cell the board chose. The refused
    // one must not report -1.
    EXPECT_EQ(scenario->drops, std::vector<int>{7});
}

TEST_F(InventoryPanelTest, TogglingQuicklyCancelsTheOpeningAndLeavesTheBagClosedAtRest) {
    hudModel->SetMode(Hud::HudMode::Merge);
    auto& panel = Build();
    model->SetData(Items({{"bomb", 1}}));
    EXPECT_EQ(Playing(panel), "idle_close");

    panel.Toggle->SetIsOn(true);
    EXPECT_EQ(Playing(panel), "open");
    EXPECT_TRUE(panel.Mask->ActiveSelf());
    EXPECT_TRUE(panel.ScrollView->GetGameObject().ActiveSelf());
    // A few frames in, the toggle goes off again while the opening is meant to be still running.
    StepFrames(6);
    panel.Toggle->SetIsOn(false);
    EXPECT_EQ(Playing(panel), "close");
    // The mask and the list vanish as soon as the bag is toggled off, without waiting for the
    // closing animation.
    EXPECT_FALSE(panel.Mask->ActiveSelf());
    EXPECT_FALSE(panel.ScrollView->GetGameObject().ActiveSelf());
    // The name is checked on each frame, because an idle_open that appeared briefly and was then
    // replaced would escape a check at the end.
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_NE(Playing(panel), "idle_open") << "no stale idle after the cancelled opening";
    }
    EXPECT_EQ(Playing(panel), "idle_close");
    EXPECT_TRUE(panel.BagGraphic->AnimationState()->GetCurrent(0)->Loop);
}

TEST_F(InventoryPanelTest, ARewardOpensTheBagWhereTheModeHidesItPublishesItsOriginAndHidesItAgain) {
    // The mode is left at Home, so the bag starts hidden and only the service's request can bring
    // it up.
    auto& panel = Build();
    auto& bagObject = panel.HudElement->GetGameObject();
    EXPECT_FALSE(bagObject.ActiveSelf()) << "the home screen shows no bag";
    const auto landing = [&] { return locations->GetLocation(ScreenLocation::ScreenLocationService::RewardPanel); };

    // The effects checked next are there before any Step: the bag is active, raised and playing
    // its opening. The task itself completes later.
    auto open = service->UpdatePanelVisibleAsync(true, {});
    EXPECT_TRUE(bagObject.ActiveSelf());
    EXPECT_TRUE(panel.Elevate->IsElevated());
    EXPECT_EQ(Playing(panel), "open");
    EXPECT_EQ(landing(), Vector3()) << "not before the bag is open";
    // The limit of 60 frames turns an opening that never finishes into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 60 && !open.IsCompleted(); ++i) {
        Step();
    }
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_EQ(landing(), panel.Origin->Position()) << "on an overlay the origin's position is its screen point";
    EXPECT_EQ(Playing(panel), "idle_open");

    auto close = service->UpdatePanelVisibleAsync(false, {});
    // The location is withdrawn as soon as closing begins, while the bag is still visible and
    // playing "close".
    EXPECT_EQ(landing(), Vector3()) << "later trails do not aim at a bag going away";
    EXPECT_EQ(Playing(panel), "close");
    for (int i = 0; i < 60 && !close.IsCompleted(); ++i) {
        Step();
    }
    ASSERT_TRUE(close.IsCompletedSuccessfully());
    // The bag is lowered and hidden by the time the closing task completes, so a caller that
    // awaits it finds the screen as it was before the reward.
    EXPECT_FALSE(panel.Elevate->IsElevated());
    EXPECT_FALSE(bagObject.ActiveSelf()) << "hidden again where the mode hides it";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Inventory::Testing
