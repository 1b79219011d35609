/*
 * Runs the builder screen, the progress panel and the location-complete dialog over the real model
 * and services, with fakes at the edges, and checks what the player would see. Prefabs are built
 * in code and registered under the asset addresses that the config names, so the views load them
 * the way they load real content. A test logs in first, then makes a view through the container,
 * raises clicks or changes data, and steps frames until the animations have played. Views,
 * services and fakes are shared through the fixture, which destroys the views before it disposes
 * the services they use.
 */
#include "builder/builder/BuilderModel.h"
#include "builder/builder/BuilderService.h"
#include "builder/builder/BuilderView.h"
#include "builder/builder/EntityAnimationViews.h"
#include "builder/builder/EntityViews.h"
#include "builder/builder/LocationCompleteDialogView.h"
#include "builder/builder/LocationPanelView.h"
#include "builder/builder/LocationView.h"
#include "builder/builder/ScreenLocations.h"
#include "economy/balance/BalanceModel.h"
#include "economy/balance/BalanceService.h"
#include "economy/hud/IHudService.h"
#include "economy/inventory/IInventoryService.h"
#include "economy/reward/RewardAnalytics.h"
#include "economy/reward/RewardData.h"
#include "flow/swrve/ISwrveService.h"
#include "flow/user/IUser.h"
#include "flow/user/IUserModel.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Addressables.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Templates.h"
#include "platform/json/JsonBinding.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "tests/builder/builder/BuilderTestSupport.h"
#include "tests/economy/hud/HudFakes.h"
#include "tests/economy/tutorial/RecordingTutorialService.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/framework/fakes/FakeGameClock.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Testing {
namespace {

using namespace Platform::Engine;
using Balance::CurrencyType;
using Platform::Core::ConsoleLevel;
using Tutorial::TutorialType;

// Must equal the "asset" value of the location in TwoLocations, since the screen asks the
// catalogue for the address that the config gives.
constexpr const char* ForestAddress = "Locations/Forest";
constexpr const char* LakeAddress = "Locations/Lake";
// Seconds a block's and a milestone's completion animation play in the test templates.
constexpr float BlockPop = 0.3f;
// Even one after the other, the two animations take 0.8 s, well inside the two seconds that
// PlayOut runs by default.
constexpr float MilestonePop = 0.5f;

// Keeps the visibility flag and drops currency changes, so the tests read balances from the model
// and not from the HUD.
class VisibleHud final : public Hud::IHudService {
public:
    bool IsVisible() const override { return visible; }
    void SetVisible(bool value) override { visible = value; }
    bool IsSyncActive() const override { return true; }
    void SetSyncActive(bool) override {}
    void AdjustCurrencyValue(CurrencyType, std::int64_t) override {}
    Platform::Tasks::Task<> GrantCurrencyAsync(CurrencyType, std::int64_t, Vector3, Platform::Tasks::CancellationToken,
                                               bool) override {
        // Already finished, so a caller that awaits the grant isn't held up by a flight that no
        // test plays.
        return Platform::Tasks::CompletedTask();
    }

    // Starts shown, so the first row of the mode test proves that the reveal hides it.
    bool visible = true;
};

// Keeps event names in the order sent; payloads are dropped.
class RecordingSwrve final : public Swrve::ISwrveService {
public:
    void SendCustomEvent(const std::string& eventName, const std::optional<Swrve::SwrvePayload>&) override {
        events.push_back(eventName);
    }
    std::vector<std::string> events;
};

// One object plays both the model and the user it hands out, so an attribute set through either
// side is seen by the other. Values last as long as the fixture, across several screens in one
// test.
class MapUser final : public User::IUser, public User::IUserModel {
public:
    User::IUser& User() override { return *this; }
    // Stays empty: the views meet a user without an id.
    const std::optional<std::string>& Id() const override { return _id; }
    bool HasAttribute(const std::string& key) const override { return _values.count(key) > 0; }

protected:
    const User::ProfileValue* FindAttribute(const std::string& key) const override {
        const auto found = _values.find(key);
        // Points into the map. A std::map doesn't move its nodes, so the pointer stays valid while
        // other keys are added.
        return found == _values.end() ? nullptr : &found->second;
    }
    void SetAttributeValue(const std::string& key, User::ProfileValue value) override {
        // A second write to a key replaces the value, where a plain insert would keep the old one.
        _values.insert_or_assign(key, std::move(value));
    }
    // A value of the wrong type is passed over in silence here; it neither logs nor fails the
    // test.
    void OnCastFailed(const User::ProfileValue&, const std::string&, const std::exception&) const override {}

private:
    std::optional<std::string> _id;
    std::map<std::string, User::ProfileValue> _values;
};

// The bag: its panel opens and closes at once; nothing is dropped.
class QuietBag final : public Inventory::IInventoryService {
public:
    Platform::Tasks::Task<> UpdatePanelVisibleAsync(bool, Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }
    // Tells the caller that no item was dropped.
    bool TryDropItem(const std::string&, Vector3) override { return false; }
};

// Gives one fixed point for a registered name and the zero vector for an unknown one, so a
// flight's start doesn't depend on any layout.
class FixedScreenLocations final : public ScreenLocation::IScreenLocationService {
public:
    Vector3 GetLocation(const std::string& location) const override {
        // Looks at the key alone: a name registered with a null origin still answers (100, 200,
        // 0).
        return locations.count(location) ? Vector3{100.f, 200.f, 0.f} : Vector3{};
    }
    // The pointer is stored but not owned, and GetLocation doesn't dereference it, so an entry may
    // outlive its object.
    void SetLocation(const std::string& location, Transform* origin) override { locations[location] = origin; }
    std::map<std::string, Transform*> locations;
};

// Idle, and a trigger state of `length` seconds that goes back to idle.
std::shared_ptr<const Platform::Anim::AnimatorController> Pulse(const char* trigger, float length) {
    // One controller shape serves blocks, milestones, the screen's panels and the dialog.
    Platform::Anim::AnimatorController::Builder builder("Test");
    // Both bools are declared although no transition here depends on them: the views set them, and
    // the mode test reads RevealBool back.
    builder.Trigger(trigger).Bool("completed").Bool(BuilderView::RevealBool);
    builder.State("Idle", 1.f, true).State(trigger, length);
    // The trigger works from any state, so a pulse can start whether or not the animator is in
    // "Idle".
    builder.AnyStateTransition(trigger, true).If(trigger);
    // An exit time of 1 means the whole state has played: with a length of 0.3 the animator leaves
    // it after about 0.3 s.
    builder.Transition(trigger, "Idle").AfterExitTime(1.f);
    return builder.Build();
}

// A block: a slot and a built layer that fade, an animator that plays its completion, and its buy button.
BlockView& AddBlock(GameObject& milestone, const std::string& id, const char* after = nullptr) {
    // The object takes the block's id as its name as well, and hangs under the milestone's object,
    // which therefore has to exist first.
    auto& object = GameObject::Create<RectTransform>(id, milestone);
    BlockView* view = nullptr;
    // A non-null `after` gives a DependentBlockView that names the block it waits for; otherwise a
    // plain BlockView is added. The rest of the setup goes through the base pointer, so both kinds
    // get the same layers, animator and button.
    if (after) {
        auto& dependent = object.AddComponent<DependentBlockView>();
        dependent.FromBlockId = after;
        view = &dependent;
    } else {
        view = &object.AddComponent<BlockView>();
    }
    // TryGetBlockView looks blocks up by this id, and purchases send it to the server, so it has
    // to match the block's id in the config.
    view->EntityId = id;
    auto& fade = object.AddComponent<TweenEntityAnimationView>();
    // Each layer gets its own child object with an image, so the empty slot and the built block
    // can fade independently.
    fade.LayerIdle = &GameObject::Create<RectTransform>("Slot", object).AddComponent<Platform::Render::Image>();
    fade.LayerCompleted = &GameObject::Create<RectTransform>("Built", object).AddComponent<Platform::Render::Image>();
    auto& pop = object.AddComponent<AnimatorEntityAnimationView>();
    // The trigger name given to Pulse and CompleteTrigger below must agree, or the completion
    // would have no state to play.
    pop.Animator = &object.AddComponent<Platform::Anim::Animator>(Pulse("complete", BlockPop));
    pop.CompleteTrigger = "complete";
    pop.CompletedBool = "completed";
    // The fade and the pulse belong to the same block, so its completion involves both.
    view->AnimationViews = {&fade, &pop};
    view->ButtonComplete = &GameObject::Create<RectTransform>("Buy", object).AddComponent<Platform::Ui::Button>();
    return *view;
}

// Turns an existing child of the location into a milestone. The caller creates the child and its
// blocks first; Find's result is used without a check, so a child named `id` has to be there.
MilestoneView& AddMilestone(LocationView& location, const std::string& id, const std::vector<BlockView*>& blocks) {
    auto& milestone = location.GetGameObject().GetTransform().Find(id)->GetGameObject().AddComponent<MilestoneView>();
    milestone.EntityId = id;
    // The order of the list is kept in BlockViews.
    for (auto* block : blocks) {
        milestone.BlockViews.emplace_back(block);
    }
    // The milestone has its own animator, separate from those of its blocks, so its completion can
    // play after the last block is built. It sets no CompletedBool.
    auto& pop = milestone.GetGameObject().AddComponent<AnimatorEntityAnimationView>();
    pop.Animator = &milestone.GetGameObject().AddComponent<Platform::Anim::Animator>(Pulse("complete", MilestonePop));
    pop.CompleteTrigger = "complete";
    milestone.AnimationViews = {&pop};
    // The order of these calls is the order in which ActiveMilestones reports.
    location.MilestoneViews.emplace_back(&milestone);
    return milestone;
}

// The forest of TwoLocations: "camp" (tent, fire) and "bridge" (planks, which waits for nothing); the lake
// with "dock" (pier, a block that waits for a "tent" its milestone does not have).
std::shared_ptr<GameObject> BuildForest() {
    // The root starts without a parent and is owned by the returned pointer; children are created
    // under it by reference.
    auto root = GameObject::CreateDetached<RectTransform>("Forest");
    auto& location = root->AddComponent<LocationView>();
    auto& camp = GameObject::Create<RectTransform>("camp", *root);
    auto& bridge = GameObject::Create<RectTransform>("bridge", *root);
    auto& tent = AddBlock(camp, "tent");
    // Waits for the tent, which is what makes its button start out disabled in the purchase test.
    auto& fire = AddBlock(camp, "fire", "tent");
    AddMilestone(location, "camp", {&tent, &fire});
    // No `after`: the planks can be bought as soon as the bridge shows.
    AddMilestone(location, "bridge", {&AddBlock(bridge, "planks")});
    return root;
}

// The pier is added without `after`, so it is a plain BlockView that depends on no other block.
std::shared_ptr<GameObject> BuildLake() {
    auto root = GameObject::CreateDetached<RectTransform>("Lake");
    auto& location = root->AddComponent<LocationView>();
    auto& dock = GameObject::Create<RectTransform>("dock", *root);
    AddMilestone(location, "dock", {&AddBlock(dock, "pier")});
    return root;
}

// The home screen over the real model and service (a fake game server), the real balance, and recording
// HUD, tutorial, dialogs, engagement and player profile. The player has 10 stars.
class BuilderViewsTest : public Platform::Testing::EngineTest {
protected:
    // Googletest builds a new fixture for each test, so the registrations, services and bindings
    // below are set up afresh every time.
    BuilderViewsTest() {
        Templates::Register(ForestAddress, &BuildForest);
        Templates::Register(LakeAddress, &BuildLake);
        auto& catalogue = Platform::Assets::Addressables::Catalogue();
        // Address and template name are the same string here, so the catalogue's entry leads
        // straight to the builder function registered above.
        catalogue.RegisterEngineTemplate(ForestAddress, ForestAddress);
        catalogue.RegisterEngineTemplate(LakeAddress, LakeAddress);
        // Initialised from the bottom up: the builder service works on the balance service, which
        // works on the balance model. This comes before any balance or builder data is fed in.
        for (auto* service : std::initializer_list<Common::AService*>{balanceModel.get(), balanceService.get(), service.get()}) {
            service->Inject(analytics);
            service->Initialize();
        }
        // Ten stars pay for any single forest block (5, 3 or 4), and the fake server takes none
        // away.
        GiveCurrencies(*balanceModel, {{CurrencyType::Star, 10}});
        // Bound before any view is instantiated, because views receive their dependencies when
        // they are made. The dialog test adds two more bindings of its own.
        container.Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        // Made over this same container, so what it instantiates is injected with the instances
        // bound here.
        container.Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(container));
        container.Bind<IBuilderModel>().FromInstance(model);
        container.Bind<IBuilderService>().FromInstance(service);
        container.Bind<Balance::IBalanceModel>().FromInstance(balanceModel);
        container.Bind<Hud::IHudService>().FromInstance(hud);
        container.Bind<Tutorial::ITutorialService>().FromInstance(tutorial);
        container.Bind<Dialogs::IDialogService>().FromInstance(dialogs);
        container.Bind<ScreenLocation::IScreenLocationService>().FromInstance(screenLocations);
        container.Bind<Swrve::ISwrveService>().FromInstance(swrve);
        container.Bind<User::IUserModel>().FromInstance(user);
    }
    ~BuilderViewsTest() override {
        // Views go first, while the services they listen to are still running. The list holds raw
        // pointers, so a test that destroys a view itself must clear the list, or the object would
        // be destroyed twice.
        for (auto* object : made) {
            DestroyImmediate(object);
        }
        // The reverse of the order of initialisation, so no service outlives one it depends on.
        service->Dispose();
        balanceService->Dispose();
        balanceModel->Dispose();
    }

    // Call it before making a view, which reads the current location from the model. With "{}" the
    // forest, first in the config, becomes the current location; a second call replaces the data.
    void LogIn(const char* state = "{}") { service->UpdateData(ReadConfig(), ReadState(state)); }

    // The screen as the lobby makes it: instantiated through the container, its location loaded.
    BuilderView& MakeScreen() {
        // Acts as the prefab: the returned screen is a copy, and this original is released when
        // the function ends.
        auto original = GameObject::CreateDetached<RectTransform>("BuilderScreen");
        auto& view = original->AddComponent<BuilderView>();
        view.AnimatorPanels = &original->AddComponent<Platform::Anim::Animator>(Pulse("hint", 0.1f));
        const auto addButton = [&](const char* name) {
            return &GameObject::Create<RectTransform>(name, *original).AddComponent<Platform::Ui::Button>();
        };
        view.ButtonReveal = addButton("Reveal");
        view.ButtonBack = addButton("Back");
        // A plain game object without a Button, so tests look at its active flag and not at its
        // interactability.
        view.ButtonPlay = &GameObject::Create<RectTransform>("Play", *original);
        auto& strip = GameObject::Create<RectTransform>("Scroll", *original);
        auto& content = GameObject::Create<RectTransform>("Content", strip);
        auto& scroll = strip.AddComponent<Platform::Ui::ScrollRect>();
        // The content is both what the scroll moves and the root under which the location is
        // placed, so resetting its position rewinds the view.
        scroll.SetContent(content.GetRectTransform());
        view.Scroll = &scroll;
        view.LocationRoot = content.GetRectTransform();
        auto& comingSoon = GameObject::Create<RectTransform>("ComingSoon", *original);
        // Hidden on the prefab, so the copied template isn't visible; the screen produces a
        // separate layer when it needs one.
        comingSoon.SetActive(false);
        view.ComingSoonTemplate = &comingSoon;
        auto& screen = container.Resolve<Platform::Di::Instantiator>()->InstantiatePrefabForComponent(view);
        // Listed before the load, so the screen is cleaned up even if the load fails.
        made.push_back(&screen.GetGameObject());
        auto load = screen.LoadCurrentLocationAsync({});
        // Loading takes some frames. The limit of ten turns a load that hangs into a failed
        // expectation instead of an endless loop.
        for (int i = 0; i < 10 && !load.IsCompleted(); ++i) {
            Step();
        }
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return a reference.
        EXPECT_TRUE(load.IsCompletedSuccessfully());
        Step();
        return screen;
    }

    // What a click on a block's buy button leads to, played out.
    void Click(BuilderView& screen, const std::string& blockId) {
        BlockView* block = nullptr;
        // Searches the current milestone alone. If the block is missing, the assertion leaves this
        // helper, but the calling test carries on unless it checks.
        ASSERT_TRUE(screen.CurrentLocationView()->CurrentMilestoneView()->TryGetBlockView(blockId, block));
        // Raises the event directly, without a pointer, and steps no frame. A test calls PlayOut
        // afterwards to see the animations through.
        block->ButtonComplete->OnClick.Raise();
    }

    // Converts to whole frames at 60 per second, dropping any fraction: 2 s is 120 frames and 0.2
    // s is 12.
    void PlayOut(float seconds = 2.f) { StepFrames(static_cast<int>(seconds * 60.f)); }

    std::vector<std::string> ActiveMilestones(BuilderView& screen) {
        std::vector<std::string> active;
        for (const auto& milestone : screen.CurrentLocationView()->MilestoneViews) {
            // Asks for the object's own flag, so an inactive parent wouldn't hide a milestone from
            // the result.
            if (milestone->GetGameObject().ActiveSelf()) {
                active.push_back(milestone->Id());
            }
        }
        return active;
    }

    // The argument includes inactive objects, so a leftover location that is merely hidden is
    // counted too.
    static int LocationViewsInScene() {
        return static_cast<int>(FindObjectsOfType<LocationView>(true).size());
    }

    // Declared first, so it is built before the services below and destroyed after them, and
    // catches what they log in between.
    Platform::Testing::LogCapture log;
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    // Starts at the time stamped on the balance by GiveCurrencies, so no time has gone by for the
    // balance at the start of a test.
    std::shared_ptr<Fablegrove::Testing::FakeGameClock> clock = std::make_shared<Fablegrove::Testing::FakeGameClock>(LogInTime);
    // The initialisers below use members declared above them, and C++ builds members in
    // declaration order, so moving one up would pass an empty pointer on.
    std::shared_ptr<Balance::BalanceModel> balanceModel = std::make_shared<Balance::BalanceModel>(clock);
    std::shared_ptr<Balance::BalanceService> balanceService = std::make_shared<Balance::BalanceService>(balanceModel);
    std::shared_ptr<BuilderModel> model = std::make_shared<BuilderModel>();
    std::shared_ptr<FakeBuilderNetworkService> network = std::make_shared<FakeBuilderNetworkService>();
    // The reward fake isn't kept, as no test here reads it, but it still fails a test in which the
    // builder grants a reward locally.
    std::shared_ptr<BuilderService> service = std::make_shared<BuilderService>(
        model, network, balanceService, std::make_shared<FakeBuilderRewardService>(), clock);
    std::shared_ptr<VisibleHud> hud = std::make_shared<VisibleHud>();
    std::shared_ptr<Tutorial::Testing::RecordingTutorialService> tutorial =
        std::make_shared<Tutorial::Testing::RecordingTutorialService>();
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogs =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<FixedScreenLocations> screenLocations = std::make_shared<FixedScreenLocations>();
    std::shared_ptr<RecordingSwrve> swrve = std::make_shared<RecordingSwrve>();
    std::shared_ptr<MapUser> user = std::make_shared<MapUser>();
    Platform::Di::DiContainer container;
    // Not owned: the fixture destroys these at the end. Tests that destroy one themselves clear
    // the list.
    std::vector<GameObject*> made;
};

// Walks through the modes and compares the HUD, the buttons and the panel layout, then reaches the
// modes through the buttons.
TEST_F(BuilderViewsTest, TheScreenFollowsTheBuilderMode) {
    LogIn();
    auto& screen = MakeScreen();
    struct Case {
        BuilderMode mode;
        bool hudVisible;
        bool revealInteractable;
        bool playActive;
        bool backActive;
        bool backInteractable;
        bool revealLayout;
    };
    // Reveal and Build differ in one point: back can't be pressed during Build, while a finished
    // block plays. Default comes last so that the clicks below start from it.
    const Case cases[] = {
        {BuilderMode::Reveal, false, false, false, true, true, true},
        {BuilderMode::Build, false, false, false, true, false, true},
        {BuilderMode::Default, true, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        service->SetMode(c.mode);
        // The mode's number is appended to a failure, as all rows share the same expectations.
        const auto mode = std::to_string(static_cast<int>(c.mode));
        EXPECT_EQ(hud->visible, c.hudVisible) << mode;
        EXPECT_EQ(screen.ButtonReveal->Interactable(), c.revealInteractable) << mode;
        EXPECT_EQ(screen.ButtonPlay->ActiveSelf(), c.playActive) << mode;
        EXPECT_EQ(screen.ButtonBack->GetGameObject().ActiveSelf(), c.backActive) << mode;
        EXPECT_EQ(screen.ButtonBack->Interactable(), c.backInteractable) << mode;
        EXPECT_EQ(screen.AnimatorPanels->GetBool(BuilderView::RevealBool), c.revealLayout) << mode;
    }

    // The buttons: back goes home, reveal needs stars.
    screen.ButtonReveal->OnClick.Raise();
    // The player still has the ten stars of the fixture, so the click is accepted.
    EXPECT_EQ(service->Mode(), BuilderMode::Reveal);
    screen.ButtonBack->OnClick.Raise();
    EXPECT_EQ(service->Mode(), BuilderMode::Default);
    // Replaces the balance while the screen is open, so the next click has to be judged by the new
    // amount and not by what the screen saw when it was made.
    GiveCurrencies(*balanceModel, {{CurrencyType::Star, 0}});
    screen.ButtonReveal->OnClick.Raise();
    EXPECT_EQ(service->Mode(), BuilderMode::Default) << "no stars, nothing to reveal";
}

// Opens the screen once per stored state and compares which milestone is active and whether the
// reward dialog comes up.
TEST_F(BuilderViewsTest, TheLocationShowsOnlyItsCurrentMilestone) {
    struct Case {
        const char* name;
        const char* state;
        std::vector<std::string> active;
        bool dialog;
    };
    // In the last row all three blocks of the forest are built but the reward isn't marked as
    // collected. No milestone follows the bridge, so it stays visible behind the dialog.
    const Case cases[] = {
        {"nothing built", "{}", {"camp"}, false},
        {"the camp built",
         R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true},"fire":{"isCompleted":true}}}}}})",
         {"bridge"},
         false},
        {"everything built, the reward waiting",
         R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true},"fire":{"isCompleted":true}}},
             "bridge":{"blocks":{"planks":{"isCompleted":true}}}}}})",
         {"bridge"},
         true},
    };
    for (const auto& c : cases) {
        // The recorder lives for the whole test, so what an earlier row showed has to go before
        // this one is counted.
        dialogs->shown.clear();
        LogIn(c.state);
        auto& screen = MakeScreen();
        EXPECT_EQ(ActiveMilestones(screen), c.active) << c.name;
        // Fatal, because the first entry is read right after it.
        ASSERT_EQ(dialogs->shown.size(), c.dialog ? 1u : 0u) << c.name;
        if (c.dialog) {
            // The dialog isn't put in the queue, so it doesn't wait behind others.
            EXPECT_FALSE(dialogs->shown[0].placement.IsQueued) << c.name;
            EXPECT_EQ(service->Mode(), BuilderMode::Default) << c.name;
        }
        // The old screen has to go before the next log-in, or two screens would react to the same
        // data. Clearing the list keeps the fixture from destroying it again.
        DestroyImmediate(&screen.GetGameObject());
        made.clear();
    }
    // The recorder isn't cleared between rows: three screens open on the forest, and one event in
    // total is allowed.
    EXPECT_EQ(swrve->events, std::vector<std::string>{"Location.Start"}) << "the forest is started once";
}

// Follows a purchase through its stages: click, waiting for the server, completion playing, next
// choice. It then covers the last block of a milestone, a refusal and a lack of stars.
TEST_F(BuilderViewsTest, ABlockIsBoughtAnimatedAndTheNextMilestoneShows) {
    LogIn();
    auto& screen = MakeScreen();
    BlockView* fire = nullptr;
    ASSERT_TRUE(screen.CurrentLocationView()->CurrentMilestoneView()->TryGetBlockView("fire", fire));
    EXPECT_FALSE(fire->IsInteractable()) << "the fire waits for the tent";

    // The server's view after the purchase, with the tent built. It is set before the click, but
    // delivered by hand further down.
    network->blockReply.ActiveLocation = ReadLocationState(
        R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}})");
    // Must come before the click, as the fake decides at the call whether to hold the answer.
    network->heldBlock.emplace();
    Click(screen, "tent");
    // The click alone has moved the screen from Default to Reveal, although no answer has arrived.
    EXPECT_EQ(service->Mode(), BuilderMode::Reveal);
    // No frame has been stepped, so the request has to leave within the click itself.
    EXPECT_EQ(network->calls, std::vector<std::string>{"block forest/camp/tent"});
    EXPECT_FALSE(fire->IsInteractable()) << "every button is off while the purchase is under way";
    // operator[] adds a null entry for a missing name, so an unregistered block fails here and
    // doesn't crash.
    EXPECT_NE(screenLocations->locations[ScreenLocations::Block], nullptr);
    // No frame is stepped between this and the next checks, so the service has to take the answer
    // and switch to Build inside this call.
    network->heldBlock->SetResult(network->blockReply);
    // Without this the fire's purchase further down would receive the tent's finished task.
    network->heldBlock.reset();
    EXPECT_EQ(service->Mode(), BuilderMode::Build);
    EXPECT_TRUE(fire->IsInteractable()) << "the buttons come back while the completion plays";
    // Longer than the block's 0.3 s, so Build has ended by the time the mode is checked.
    PlayOut();
    EXPECT_EQ(service->Mode(), BuilderMode::Reveal) << "stars are left";
    // The fire is still missing, so the camp isn't finished and stays.
    EXPECT_EQ(ActiveMilestones(screen), std::vector<std::string>{"camp"});

    // The last block of the camp: its milestone plays, then the bridge shows. The fire costs 3 of the 10 stars
    // the fake server never took; the bridge's planks then cost 4.
    network->blockReply.ActiveLocation = ReadLocationState(
        R"({"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true},"fire":{"isCompleted":true}}}}})");
    // Nothing is held now: the answer is ready at once and the completion starts within the click.
    Click(screen, "fire");
    // Twelve frames, short of the block's 0.3 s, so the camp can't have made way yet.
    PlayOut(0.2f);
    EXPECT_EQ(ActiveMilestones(screen), std::vector<std::string>{"camp"}) << "the milestone's own animation first";
    // Another two seconds cover what is left of the block's animation and the milestone's 0.5 s.
    PlayOut();
    EXPECT_EQ(ActiveMilestones(screen), std::vector<std::string>{"bridge"});
    EXPECT_EQ(screen.CurrentLocationView()->CurrentMilestoneView()->Id(), "bridge");

    // A refusal of the server builds nothing: the buttons come back, nothing animates.
    network->blockReply.ActiveLocation.reset();
    Click(screen, "planks");
    // Reveal and not Build: without a new state there is no completion to play, and the player can
    // choose again right away.
    EXPECT_EQ(service->Mode(), BuilderMode::Reveal);
    BlockView* planks = nullptr;
    ASSERT_TRUE(screen.CurrentLocationView()->CurrentMilestoneView()->TryGetBlockView("planks", planks));
    EXPECT_TRUE(planks->IsInteractable());

    // Too few stars: the click does nothing.
    GiveCurrencies(*balanceModel, {{CurrencyType::Star, 3}});
    // Drops the earlier purchases, so an empty list means that this click sent nothing.
    network->calls.clear();
    // Starts from Default so that the check can tell whether the click entered the reveal, as the
    // tent's click did.
    service->SetMode(BuilderMode::Default);
    Click(screen, "planks");
    EXPECT_TRUE(network->calls.empty());
    EXPECT_EQ(service->Mode(), BuilderMode::Default);
    // Covers the whole test, so neither the refusal nor the unaffordable click may log an error.
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);
}

// Counts location objects and asset references while the data changes under an open screen, to
// show that each load is paired with one release.
TEST_F(BuilderViewsTest, ASecondDataChangeReplacesTheLoadUnderWay) {
    LogIn();
    auto& screen = MakeScreen();
    // The baseline: the forest is loaded and is the one location in the scene.
    ASSERT_EQ(LocationViewsInScene(), 1);
    // Two changes in one frame: the first load is given up, its template given back.
    service->UpdateData(ReadConfig(), ReadState(R"({"activeLocation":{"id":"lake"}})"));
    // No frame runs between the two updates, so the first load can't have finished when the second
    // begins.
    service->UpdateData(ReadConfig(), ReadState(R"({"activeLocation":{"id":"lake"}})"));
    StepFrames(10);
    EXPECT_EQ(LocationViewsInScene(), 1);
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    // The forest's template was given back when the lake took its place.
    EXPECT_EQ(catalogue.ReferenceCount(ForestAddress), 0);
    // Two loads asked for the lake, yet one reference remains: 2 taken, 1 given back by the load
    // that was dropped. A count of 2 would mean a leak.
    EXPECT_EQ(catalogue.ReferenceCount(LakeAddress), 1);
    EXPECT_EQ(screen.CurrentLocationView()->CurrentMilestoneView()->Id(), "dock");
    // The lake's pier waits for a block its milestone lacks: the lookup says so and the pier stays buyable.
    BlockView* pier = nullptr;
    ASSERT_TRUE(screen.CurrentLocationView()->CurrentMilestoneView()->TryGetBlockView("pier", pier));
    EXPECT_TRUE(pier->IsInteractable());

    // Everything built and collected: only the coming-soon layer.
    model->UpdateState(ReadLocationState(R"({"id":"lake","isRewardCollected":true,
        "milestones":{"dock":{"blocks":{"pier":{"isCompleted":true}}}}})").get());
    // UpdateState takes a raw pointer. The temporary that owns the state lives until the end of
    // the statement, so it covers the call and no more.
    model->UpdateState(ReadLocationState(R"({"id":"forest","isRewardCollected":true,"milestones":{
        "camp":{"blocks":{"tent":{"isCompleted":true},"fire":{"isCompleted":true}}},
        "bridge":{"blocks":{"planks":{"isCompleted":true}}}}})").get());
    model->UpdateState(ReadLocationState(R"({"id":"lake","isRewardCollected":true})").get());
    StepFrames(10);
    // Hidden locations are counted too, so the lake has to be destroyed and not just switched off.
    EXPECT_EQ(LocationViewsInScene(), 0);
    ASSERT_NE(screen.ComingSoonLayer(), nullptr);
    // The lake's remaining reference goes together with its view, before the screen itself is
    // destroyed.
    EXPECT_EQ(catalogue.ReferenceCount(LakeAddress), 0);
    // A request for Reveal is turned down by the service, which stays in Default.
    service->SetMode(BuilderMode::Reveal);
    EXPECT_EQ(service->Mode(), BuilderMode::Default) << "nothing is left to buy";

    // Destroying the screen gives everything back, once.
    DestroyImmediate(&screen.GetGameObject());
    // The fixture would otherwise destroy the same screen a second time.
    made.clear();
    Step();
    // The count was 0 before the screen was destroyed, so this shows that the teardown doesn't
    // release the lake again.
    EXPECT_EQ(catalogue.ReferenceCount(LakeAddress), 0);
}

// Checks that the scroll step waits its turn behind the stars step and that repeated mode changes
// don't stack up listeners.
TEST_F(BuilderViewsTest, TheScrollStepListensOnceAndWaitsForTheStarsStep) {
    LogIn();
    auto& screen = MakeScreen();
    // Shown along with the screen, before any mode change or click.
    EXPECT_NE(std::find(tutorial->shown.begin(), tutorial->shown.end(), TutorialType::GameRules), tutorial->shown.end());
    EXPECT_TRUE(tutorial->IsStepVisible(TutorialType::BuilderStars)) << "first location, nothing built, stars";
    EXPECT_FALSE(screen.Scroll->IsEnabled()) << "the stars step holds the scrolling";

    // Entering the reveal would offer the scroll step, but the stars step is still open.
    service->SetMode(BuilderMode::Reveal);
    EXPECT_FALSE(tutorial->IsStepVisible(TutorialType::BuilderScroll)) << "the stars step comes first";
    // Clears the way: the next time the reveal is entered, the scroll step may show.
    tutorial->CompleteStep(TutorialType::BuilderStars);
    // In and out of the reveal twice: one listener only, so the first scroll completes the step once.
    service->SetMode(BuilderMode::Default);
    service->SetMode(BuilderMode::Reveal);
    // Takes the step off the recorder's visible list without completing it, so entering the reveal
    // again goes through showing it once more.
    tutorial->visible.erase(TutorialType::BuilderScroll);
    service->SetMode(BuilderMode::Default);
    service->SetMode(BuilderMode::Reveal);
    // Two scrolls follow two entries into the reveal. A listener added twice would complete the
    // step twice on the first scroll; one that isn't removed would complete it again on the
    // second.
    screen.Scroll->OnValueChanged.Raise(Vector2{0.5f, 0.f});
    screen.Scroll->OnValueChanged.Raise(Vector2{0.6f, 0.f});
    EXPECT_EQ(std::count(tutorial->completed.begin(), tutorial->completed.end(), TutorialType::BuilderScroll), 1);

    // Leaving the builder puts the location back at its start.
    screen.LocationRoot->SetAnchoredPosition({-400.f, 0.f});
    // Switches the object off without destroying it, so the reset has to come from the screen
    // being disabled.
    screen.GetGameObject().SetActive(false);
    EXPECT_EQ(screen.LocationRoot->AnchoredPosition().x, 0.f);
}

// The progress panel over the same services.
class LocationPanelTest : public BuilderViewsTest {
protected:
    // Builds the panel as a prefab and instantiates it through the container, as MakeScreen does.
    // Log in first, as the counter is taken from the current location.
    LocationPanelView& MakePanel() {
        auto original = GameObject::CreateDetached<RectTransform>("LocationPanel");
        auto& panel = original->AddComponent<LocationPanelView>();
        panel.ProgressBlocks = &GameObject::Create<RectTransform>("Bar", *original).AddComponent<Platform::Ui::Slider>();
        panel.TextBlocks = &GameObject::Create<RectTransform>("Counter", *original).AddComponent<Platform::Render::Text>();
        auto& sphere = GameObject::Create<RectTransform>("Sphere", *original);
        // Hidden until a star flies, so the resting panel doesn't show one.
        sphere.SetActive(false);
        panel.AnimationSphere = &sphere;
        panel.AnimationTarget = &GameObject::Create<RectTransform>("Target", *original).GetTransform();
        // This local name hides the fixture's list, which is why the next line reaches the list
        // through `this`.
        auto& made = container.Resolve<Platform::Di::Instantiator>()->InstantiatePrefabForComponent(panel);
        this->made.push_back(&made.GetGameObject());
        // The tests read the counter as soon as they get the panel, so its first frame is run
        // here.
        Step();
        return made;
    }
};

// Samples the panel at several moments of one star flight, then destroys it in the middle of a
// second.
TEST_F(LocationPanelTest, TheCounterAndTheBarStepUpWhenTheStarLands) {
    // One of the location's three blocks is built: the count spans both milestones, with the tent,
    // the fire and the planks.
    LogIn(R"({"activeLocation":{"id":"forest","milestones":{"camp":{"blocks":{"tent":{"isCompleted":true}}}}}})");
    auto& panel = MakePanel();
    EXPECT_EQ(panel.TextBlocks->Value, "1/3");
    EXPECT_FLOAT_EQ(panel.ProgressBlocks->Value(), 1.f / 3.f);

    // Registered before the block completes; without an entry the fake would answer with the zero
    // vector.
    screenLocations->SetLocation(ScreenLocations::Block, &panel.GetTransform());
    // Changes the model directly, without a purchase, so the panel reacts to the model's own
    // notification. The flight has to start within this call.
    model->UpdateBlockState("forest", "camp", "fire", true);
    EXPECT_TRUE(panel.IsAnimating());
    // 72 frames. The next step brings the total to 90, so the star has to land between 1.2 s and
    // 1.5 s.
    PlayOut(1.2f);
    EXPECT_EQ(panel.TextBlocks->Value, "1/3") << "the star is still flying";
    PlayOut(0.3f);
    EXPECT_EQ(panel.TextBlocks->Value, "2/3");
    // The text jumps to the new count on landing, while the bar needs more time to get from 1/3 to
    // 2/3.
    EXPECT_LT(panel.ProgressBlocks->Value(), 2.f / 3.f) << "the bar rises";
    // At 2.5 s in all, the flight and the bar's rise are both over, and the bar rests exactly on
    // its target.
    PlayOut(1.f);
    EXPECT_FALSE(panel.IsAnimating());
    EXPECT_FLOAT_EQ(panel.ProgressBlocks->Value(), 2.f / 3.f);

    // Destroyed during a flight: the star goes with it and nothing is logged.
    model->UpdateBlockState("forest", "bridge", "planks", true);
    // Well before landing, as the first flight was still in the air after 1.2 s.
    PlayOut(0.5f);
    DestroyImmediate(&panel.GetGameObject());
    made.clear();
    // Runs past the moment of landing, so a callback left behind would have its chance to touch
    // the destroyed panel and log an error.
    PlayOut(2.f);
    EXPECT_EQ(log.Count(ConsoleLevel::Error), 0u);
}

// Covers the division by zero that a location without blocks would cause, first in the function
// and then through the panel.
TEST_F(LocationPanelTest, ALocationWithoutBlocksShowsAnEmptyBar) {
    // The total is 0, so the result is set to 0 where a plain division would give NaN and leave
    // the bar undefined.
    EXPECT_FLOAT_EQ(LocationPanelView::Progress(0, 0), 0.f);
    EXPECT_FLOAT_EQ(LocationPanelView::Progress(3, 10), 0.3f);
    // The location names no asset: this test makes the panel alone, and no location is loaded.
    service->UpdateData(ReadConfig(R"({"locations":[{"id":"empty","milestones":[{"id":"none"}]}]})"), ReadState("{}"));
    auto& panel = MakePanel();
    EXPECT_EQ(panel.TextBlocks->Value, "0/0");
    EXPECT_FLOAT_EQ(panel.ProgressBlocks->Value(), 0.f);
}

// The location-complete dialog, opened from a template through the container.
class LocationCompleteDialogTest : public BuilderViewsTest {
protected:
    // Builds a dialog with one flying piece, an opening animator and two reward slots. It needs
    // the HUD model and the bag bound beforehand, as instantiating it resolves its dependencies.
    LocationCompleteDialogView& MakeDialog() {
        auto original = GameObject::CreateDetached<RectTransform>("LocationCompleteDialog");
        auto& dialog = original->AddComponent<LocationCompleteDialogView>();
        auto& piece = GameObject::Create<RectTransform>("Piece", *original);
        // The piece has an animator of its own, so its flight can run apart from the dialog's
        // opening.
        dialog.AnimatorCurrencyReward = &piece.AddComponent<Platform::Anim::Animator>(
            Pulse(LocationCompleteDialogView::ItemFlyTrigger, 0.2f));
        dialog.AnimatorCollect = &original->AddComponent<Platform::Anim::Animator>(
            Pulse(LocationCompleteDialogView::OpenToCollectTrigger, 0.3f));
        // The slots are listed as stars first and hard second, and the test addresses them by that
        // index. There is no slot for energy.
        for (const auto type : {CurrencyType::Star, CurrencyType::Hard}) {
            auto& slot = GameObject::Create<RectTransform>(Balance::ToString(type), *original);
            auto& reward = slot.AddComponent<Reward::CurrencyRewardView>();
            reward.CurrencyType = type;
            dialog.RewardViews.emplace_back(&reward);
        }
        auto& made = container.Resolve<Platform::Di::Instantiator>()->InstantiatePrefabForComponent(dialog);
        // Reached through `this` because the local reference has the same name as the list.
        this->made.push_back(&made.GetGameObject());
        return made;
    }
};

// Plays the dialog from the closed backpack to the report, and checks that the slots fill in time
// and that the report describes the finished location.
TEST_F(LocationCompleteDialogTest, OpeningRevealsThePiecesInOrderAndCollectingReportsAfterTheServer) {
    // Bound before MakeDialog, since the screen and panel tests do without these two services.
    container.Bind<Hud::IHudModel>().FromInstance(std::make_shared<Hud::Testing::FakeHudModel>());
    container.Bind<Inventory::IInventoryService>().FromInstance(std::make_shared<QuietBag>());
    // Stars appear twice with energy in between, to show that amounts of one currency are added
    // up. The forest has no milestones, so there is nothing to build before collecting, and the
    // lake is there to move on to.
    const auto config = ReadConfig(R"({"locations":[{"id":"forest","reward":{"currency":[
        {"type":"star","value":100},{"type":"energy","value":5},{"type":"star","value":20}]},"milestones":[]},
        {"id":"lake","milestones":[{"id":"dock","blocks":[{"id":"pier","buildPrice":{"type":"star","value":1}}]}]}]})");
    service->UpdateData(config, ReadState(R"({"activeLocation":{"id":"forest"}})"));
    auto& dialog = MakeDialog();
    // Given before the first frame, so the dialog knows its location by the time it starts.
    dialog.SetDialogData(model->CurrentLocation());
    Step();
    for (const auto& slot : dialog.RewardViews) {
        EXPECT_FALSE(slot->GetGameObject().ActiveSelf()) << "the slots fill as the pieces land";
    }
    dialog.OnButtonOpenClick();
    // After 24 frames, longer than the 0.3 s pulse of the dialog's animator, the first piece still
    // hasn't landed.
    PlayOut(0.4f);
    EXPECT_FALSE(dialog.RewardViews[0]->GetGameObject().ActiveSelf()) << "the backpack opens first";
    PlayOut(2.f);
    EXPECT_TRUE(dialog.RewardViews[0]->GetGameObject().ActiveSelf()) << "stars";
    // A slot without a matching reward stays hidden even after all pieces have landed.
    EXPECT_FALSE(dialog.RewardViews[1]->GetGameObject().ActiveSelf()) << "no hard in the reward";

    // The server answers with the next location. It has to be in place before Collect, because the
    // fake copies the reply at the call.
    network->collectReply.ActiveLocation = ReadLocationState(R"({"id":"lake"})");
    dialog.Collect();
    PlayOut(1.f);
    EXPECT_EQ(network->calls, std::vector<std::string>{"collect forest"});
    // Fatal, because taking the last element of an empty list is undefined.
    ASSERT_FALSE(analytics->events.empty());
    const auto& [name, properties] = analytics->events.back();
    EXPECT_EQ(name, "LocationCompleted");
    // The report names the forest although the model has already moved on to the lake, so the
    // dialog has to keep the location it was given.
    EXPECT_EQ(model->CurrentLocation()->Id(), "lake") << "sent after the reply was applied";
    std::vector<std::string> keys;
    for (const auto& [key, value] : properties) {
        // A property without a value is written as its bare key. Values are dumped as JSON, so
        // strings carry quotes: Location="forest".
        keys.push_back(value.HasValue() ? key + "=" + value.ToJson().dump() : key);
    }
    // The two star entries become one, 100 + 20 = 120, at the place of the first. The order is
    // part of the check: properties come in the order they were added, not alphabetically.
    EXPECT_EQ(keys, (std::vector<std::string>{R"(Location="forest")", "Star", "StarDelta=120", "Energy", "EnergyDelta=5"}));
}

// Needs no fixture: the reward is parsed and added to a property list directly.
TEST(RewardAnalyticsTest, AReportedRewardNetsAgainstAPaidPriceAndNamesItsUnlocks) {
    auto reward = Platform::Json::Deserialize<Reward::RewardData>(R"({"currency":[{"type":"hard","value":3}],
        "gameUnlock":[{"gameId":"potions","tempUnlockMinutes":30},{"gameId":"orangery"}]})");
    Analytics::AnalyticsProperties properties;
    // A price of 5 hard, entered beforehand as a negative change.
    properties.insert_or_assign("HardDelta", Analytics::AnalyticsValue(std::int64_t{-5}));
    // Adds to an existing delta instead of overwriting it: -5 + 3 gives -2, and the entry keeps
    // its place at the front.
    Reward::RewardAnalytics::AddToAnalytics(properties, &reward);
    std::vector<std::string> keys;
    for (const auto& [key, value] : properties) {
        keys.push_back(value.HasValue() ? key + "=" + value.ToJson().dump() : key);
    }
    // Unlocks are numbered from 1 in list order. The second has no time limit, so no
    // UnlockMinutes2 is written.
    EXPECT_EQ(keys, (std::vector<std::string>{"HardDelta=-2", "Hard", R"(CasualUnlocked1="potions")", "UnlockMinutes1=30",
                                              R"(CasualUnlocked2="orangery")"}));
    Analytics::AnalyticsProperties none;
    // A null reward is accepted and leaves the properties as they were.
    Reward::RewardAnalytics::AddToAnalytics(none, nullptr);
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Builder::Testing
