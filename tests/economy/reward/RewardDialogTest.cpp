#include "board/merge/ItemValue.h"
#include "economy/inventory/IInventoryService.h"
#include "economy/reward/CompositeRewardView.h"
#include "economy/reward/CurrencyRewardView.h"
#include "economy/reward/GenericRewardDialogView.h"
#include "economy/reward/ItemRewardView.h"
#include "economy/reward/RewardData.h"
#include "framework/screenlocation/ScreenLocationService.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/json/JsonBinding.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "tests/board/merge/ItemViewsTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/presentation/trails/RecordingTrailService.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Reward::Testing {
namespace {

using Balance::CurrencyType;
using Platform::Engine::GameObject;
using Platform::Engine::RectTransform;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// The bag as the dialogs use it: each opening and closing is written down and done at once.
class RecordingInventoryService final : public Inventory::IInventoryService {
public:
    // One list for both directions, so a test checks the order of opening and closing as well as
    // their number.
    std::vector<std::string> calls;

    // The task is complete when returned, so a dialog that awaits the opening goes on within the
    // same call. The item test relies on this when it expects the first trail right after Collect,
    // without a step.
    Task<> UpdatePanelVisibleAsync(bool visible, CancellationToken) override {
        calls.push_back(visible ? "open" : "close");
        return Platform::Tasks::CompletedTask();
    }
    // No test here drops an item; a plain refusal is enough to satisfy the interface.
    bool TryDropItem(const std::string&, Vector3) override { return false; }
};

// A reward view that fails to collect.
class FailingRewardView final : public Platform::Engine::ComponentT<FailingRewardView, ARewardView> {
protected:
    // The error travels in the returned task and is not thrown from the call, so it surfaces where
    // the task is awaited.
    Task<> OnCollectAsync(CancellationToken) override {
        return Task<>::FromException(std::make_exception_ptr(std::runtime_error("the view broke")));
    }
};

// The two starting points differ in x, so a grant's fromScreen tells which view it came from.
const Vector3 EnergyStart{100.f, 200.f, 0.f};
const Vector3 HardStart{300.f, 200.f, 0.f};
const Vector3 BagPoint{540.f, 80.f, 0.f};

// A generic reward dialog made from a template through the instantiator, with an Energy and a Hard view
// under a composite (a failing view first when asked) and one item view template; the recording HUD,
// trails and bag; the bag's landing point published at BagPoint.
class RewardDialogTest : public Merge::Testing::ItemViewsTest {
protected:
    RewardDialogTest() {
        container.Bind<Hud::IHudService>().FromInstance(hud);
        container.Bind<Hud::IHudModel>().FromInstance(hudModel);
        container.Bind<Inventory::IInventoryService>().FromInstance(bag);
        container.Bind<Trails::ITrailService>().FromInstance(trails);
        container.Bind<ScreenLocation::IScreenLocationService>().FromInstance(locations);
        // Lets a pending trail end when its token is cancelled. The destruction test needs this:
        // nobody completes its trail by hand, yet the bag has to be closed after it.
        trails->endOnCancel = true;
        auto& landing = GameObject::Create("BagOrigin");
        landing.GetTransform().SetPosition(BagPoint);
        // The item trails take their target from this location, so it is published before a dialog
        // is opened.
        locations->SetLocation(ScreenLocation::ScreenLocationService::RewardPanel, &landing.GetTransform());
    }

    // The template is completed before it is instantiated, so the copy receives the whole
    // hierarchy; the reward and the Closed handler are then given to the copy. The reference
    // returned is to that copy and ends with its game object, not with the template.
    GenericRewardDialogView& Open(const std::string& rewardJson, bool withFailingView = false) {
        // The member owns the template, and the next Open replaces it.
        dialogTemplate = GameObject::CreateDetached<RectTransform>("RewardDialog");
        auto& dialog = dialogTemplate->AddComponent<GenericRewardDialogView>();
        auto& group = GameObject::Create<RectTransform>("Rewards", *dialogTemplate);
        auto& composite = group.AddComponent<CompositeRewardView>();
        // Differs from the normal scale of 1, so a test can see whether the composite applied it.
        composite.SingleRewardScale = {1.5f, 1.5f, 1.f};
        if (withFailingView) {
            // Placed ahead of the currency views, so that these can fly only if the composite goes
            // on after a failure.
            composite.Children.emplace_back(&GameObject::Create("Broken", group).AddComponent<FailingRewardView>());
        }
        // The order of the pairs becomes the order of Children and so the order of flight: Energy
        // first, then Hard.
        for (const auto& [type, start] :
             {std::pair{CurrencyType::Energy, EnergyStart}, std::pair{CurrencyType::Hard, HardStart}}) {
            // The name is the currency's text, by which CurrencyView finds the object again.
            auto& object = GameObject::Create<RectTransform>(Balance::ToString(type), group);
            object.GetTransform().SetPosition(start);
            auto& view = object.AddComponent<CurrencyRewardView>();
            view.CurrencyType = type;
            view.IconImage = &GameObject::Create<RectTransform>("Icon", object).AddComponent<Platform::Render::Image>();
            view.AmountText =
                &GameObject::Create<RectTransform>("Amount", object).AddComponent<Platform::Render::Text>();
            // Set for Hard alone, so a test can tell that the flag in a grant comes from the view
            // that sent it.
            view.WaitForAllItemsLanded = type == CurrencyType::Hard;
            composite.Children.emplace_back(&view);
        }
        auto& items = GameObject::Create<RectTransform>("Items", *dialogTemplate);
        // One view is enough for any number of items: the dialog uses it as a pattern and adds the
        // others, so three items end up with three views.
        dialog.ItemRewardViews = {&AddItemView<ItemRewardView>(GameObject::Create<RectTransform>("Item", items))};
        dialog.RewardView = &composite;

        auto& shown = *instantiator->InstantiatePrefab(*dialogTemplate).GetComponent<GenericRewardDialogView>();
        shown.SetDialogData(std::make_shared<RewardData>(Platform::Json::Deserialize<RewardData>(rewardJson)));
        // Counts instead of setting a flag, so a dialog that closed twice would be noticed.
        shown.Closed = [this] { ++closed; };
        // The step comes before LoadIcons so that the dialog can ask for its icons first; tests
        // then find the sprites in place.
        Step();
        LoadIcons();
        return shown;
    }

    // Follows the names that Open gave to the objects and checks none of the lookups for null, so
    // it fits only dialogs made there. Views that the composite has hidden are found as well.
    static CurrencyRewardView& CurrencyView(GenericRewardDialogView& dialog, CurrencyType type) {
        return *dialog.GetTransform()
                    .Find("Rewards")
                    ->Find(Balance::ToString(type))
                    ->GetGameObject()
                    .GetComponent<CurrencyRewardView>();
    }

    std::shared_ptr<Hud::Testing::RecordingHudService> hud = std::make_shared<Hud::Testing::RecordingHudService>();
    std::shared_ptr<Hud::Testing::FakeHudModel> hudModel = std::make_shared<Hud::Testing::FakeHudModel>();
    std::shared_ptr<RecordingInventoryService> bag = std::make_shared<RecordingInventoryService>();
    std::shared_ptr<Trails::Testing::RecordingTrailService> trails =
        std::make_shared<Trails::Testing::RecordingTrailService>();
    std::shared_ptr<ScreenLocation::ScreenLocationService> locations =
        std::make_shared<ScreenLocation::ScreenLocationService>();
    std::shared_ptr<GameObject> dialogTemplate;
    int closed = 0;
};

TEST_F(RewardDialogTest, CurrenciesFlyOneViewAfterAnotherWithoutOpeningTheBagAndTheDialogCloses) {
    // The Energy entries stand apart on purpose: 20 and 10 add up to 30 in one view although the 5
    // Hard lie between them.
    auto& dialog =
        Open(R"({"currency":[{"type":"energy","value":20},{"type":"hard","value":5},{"type":"energy","value":10}]})");
    EXPECT_EQ(CurrencyView(dialog, CurrencyType::Energy).Amount(), 30) << "the amounts of its currency summed";
    EXPECT_EQ(CurrencyView(dialog, CurrencyType::Energy).AmountText->Value, "30");
    EXPECT_NE(CurrencyView(dialog, CurrencyType::Energy).IconImage->Sprite, nullptr) << "the HUD's icon";

    dialog.Collect();
    // The second call has to be ignored, since the first has already switched input off; otherwise
    // the reward would fly twice.
    dialog.Collect();
    EXPECT_FALSE(dialog.IsInputActive());
    ASSERT_EQ(hud->grants.size(), 1u) << "one view at a time, and one collection";
    EXPECT_EQ(hud->grants[0].type, CurrencyType::Energy);
    EXPECT_EQ(hud->grants[0].amount, 30);
    EXPECT_EQ(hud->grants[0].fromScreen, EnergyStart) << "on an overlay the view's position is its screen point";
    EXPECT_FALSE(hud->grants[0].waitForAllItemsLanded);
    // The grant carries the dialog's own token, so destroying the dialog also cancels a currency
    // in flight.
    EXPECT_EQ(hud->grants[0].token, dialog.CancelOnDestroy());

    // Only the end of the Energy grant lets the composite reach the Hard view, and it takes a step
    // to get there.
    hud->FinishGrants();
    Step();
    ASSERT_EQ(hud->grants.size(), 2u);
    EXPECT_EQ(hud->grants[1].type, CurrencyType::Hard);
    EXPECT_EQ(hud->grants[1].fromScreen, HardStart);
    EXPECT_TRUE(hud->grants[1].waitForAllItemsLanded);
    EXPECT_EQ(closed, 0);
    hud->FinishGrants();
    StepFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(bag->calls.empty()) << "a reward without items never opens the bag";
    EXPECT_TRUE(trails->requests.empty());
}

TEST_F(RewardDialogTest, ItemsFlyIntoTheBagOneAfterAnotherBetweenItsOpeningAndItsClosing) {
    auto& dialog = Open(R"({"currency":[{"type":"energy","value":5}],)"
                        R"("items":[{"id":"bomb","count":2},{"id":"rocket","count":1},{"id":"glue","count":3}]})");
    ASSERT_EQ(dialog.ItemRewardViews.size(), 3u);
    // The views follow the order of the items in the reward, which is also the order in which they
    // fly below.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dialog.ItemRewardViews[i]->Item(), (*dialog.RewardData()->Items())[i]);
    }

    dialog.Collect();
    EXPECT_EQ(bag->calls, std::vector<std::string>{"open"});
    ASSERT_EQ(hud->grants.size(), 1u) << "the currencies fly alongside";
    const char* ids[] = {"bomb", "rocket", "glue"};
    const int counts[] = {2, 1, 3};
    // In pass i there are exactly i + 1 trails, so no item sets off before the one ahead of it has
    // landed. Completing the trail and stepping once starts the next; after "glue" at i = 2 the
    // same step closes the bag instead.
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(trails->requests.size(), i + 1) << ids[i];
        const auto& trail = trails->requests[i];
        EXPECT_EQ(trail.amount, counts[i]) << ids[i];
        EXPECT_EQ(trail.sprite, dialog.ItemRewardViews[i]->Sprite()) << ids[i];
        EXPECT_NE(trail.sprite, nullptr) << ids[i];
        EXPECT_EQ(trail.to, BagPoint) << ids[i];
        EXPECT_TRUE(trail.wait) << ids[i];
        EXPECT_FALSE(trail.itemLanded || trail.allLanded) << ids[i];
        EXPECT_EQ(bag->calls.size(), 1u) << "still open";
        trails->requests[i].sent.TrySetResult();
        Step();
    }
    EXPECT_EQ(bag->calls, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(closed, 0) << "the currencies are still flying";
    hud->FinishGrants();
    StepFrames(2);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardDialogTest, ACompositeShowsTheCurrenciesTheRewardHasAndScalesUpASingleOne) {
    // The sum of a currency decides whether its view is shown, not the presence of an entry: 5 and
    // -5 make 0, so the third case hides Energy. The larger scale applies only when exactly one
    // view is left, as in the second case; with two or none it stays at 1.
    const struct {
        const char* reward;
        bool energyShown;
        bool hardShown;
        float energyScale;
    } cases[] = {
        {R"({"currency":[{"type":"energy","value":5},{"type":"hard","value":1}]})", true, true, 1.f},
        {R"({"currency":[{"type":"energy","value":5}]})", true, false, 1.5f},
        {R"({"currency":[{"type":"energy","value":5},{"type":"energy","value":-5}]})", false, false, 1.f},
        {R"({"items":[{"id":"bomb","count":1}]})", false, false, 1.f},
    };
    for (const auto& c : cases) {
        auto& dialog = Open(c.reward);
        auto& energy = CurrencyView(dialog, CurrencyType::Energy);
        auto& hard = CurrencyView(dialog, CurrencyType::Hard);
        EXPECT_EQ(energy.GetGameObject().ActiveSelf(), c.energyShown) << c.reward;
        EXPECT_EQ(hard.GetGameObject().ActiveSelf(), c.hardShown) << c.reward;
        EXPECT_FLOAT_EQ(energy.GetTransform().LocalScale().x, c.energyScale) << c.reward;
        EXPECT_FLOAT_EQ(hard.GetTransform().LocalScale().x, 1.f) << c.reward;
        // Removed before the next case, so one dialog at a time is on the stage.
        Destroy(dialog.GetGameObject());
        Step();
    }
}

TEST_F(RewardDialogTest, DestroyingTheDialogWhileThingsFlyCancelsTheFlightsAndClosesTheBag) {
    auto& dialog = Open(R"({"currency":[{"type":"energy","value":5},{"type":"hard","value":1}],)"
                        R"("items":[{"id":"bomb","count":2},{"id":"rocket","count":1}]})");
    // Leaves one flight open in either strand: the Energy grant and the trail of the bomb.
    dialog.Collect();
    ASSERT_EQ(hud->grants.size(), 1u);
    ASSERT_EQ(trails->requests.size(), 1u);
    Destroy(dialog.GetGameObject());
    // Both tokens are checked before any frame is stepped, so the cancellation has to happen
    // within Destroy.
    EXPECT_TRUE(hud->grants[0].token.IsCancellationRequested());
    EXPECT_TRUE(trails->requests[0].token.IsCancellationRequested());
    // Gives the Hard view and the rocket the time to set off if the cancelled flow went on by
    // mistake; the counts below must still be 1.
    StepFrames(3);
    EXPECT_EQ(hud->grants.size(), 1u) << "the Hard view never flew";
    EXPECT_EQ(trails->requests.size(), 1u) << "nor did the rocket";
    EXPECT_EQ(bag->calls, (std::vector<std::string>{"open", "close"})) << "the bag does not stay open";
}

TEST_F(RewardDialogTest, AFailingPartIsLoggedTheOthersStillFlyAndTheDialogCloses) {
    Platform::Testing::LogCapture log;
    // The reward has Energy only, so the one grant expected below is that of the view after the
    // broken one.
    auto& dialog = Open(R"({"currency":[{"type":"energy","value":5}]})", true);
    // Grants end by themselves here, so stepping frames is enough to bring the dialog to its
    // close.
    hud->completeGrants = true;
    dialog.Collect();
    StepFrames(3);
    EXPECT_EQ(log.Count("the view broke"), 1u);
    ASSERT_EQ(hud->grants.size(), 1u) << "the next view goes on";
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Reward::Testing
