// The tutorial service, its step catalogue, the step proxy and the "Tutorial" debug options.
#include "economy/tutorial/TutorialService.h"
#include "economy/tutorial/TutorialServiceDebugger.h"
#include "economy/tutorial/TutorialStepProxy.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "framework/common/storage/DefaultJsonSerializer.h"
#include "framework/common/storage/LocalStorage.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/FakeAssetProvider.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "tests/framework/fakes/FakeAnalyticsService.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial::Testing {
namespace {

using Platform::Engine::GameObject;
using Platform::Engine::RectTransform;
using Config = TutorialService::Config;

// Steps whose templates are registered: each view carries a proxy, so a placed view shows it was injected.
constexpr const char* MergeItemsAddress = "Steps/MergeItems";
constexpr const char* GameRulesAddress = "Steps/GameRules";

// Keeps the storage, the template provider and the root outside the container, so they outlast a
// service. Calling Start twice in one test therefore acts like closing the game and starting it
// again over the same saved data.
class TutorialServiceTest : public Platform::Testing::EngineTest {
protected:
    TutorialServiceTest() {
        // Without random jitter the waits between load attempts are exact, so a test can count
        // frames against them. The source is shared by the whole process, which is why the
        // destructor puts an empty one back.
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        auto& catalogue = Platform::Assets::Addressables::Catalogue();
        catalogue.SetProvider(provider);
        for (const auto* address : {MergeItemsAddress, GameRulesAddress}) {
            // The address is captured by value, so each template keeps its own once the loop has
            // moved on.
            catalogue.RegisterTemplate(address, [address] {
                auto view = GameObject::CreateDetached<RectTransform>(address);
                view->AddComponent<TutorialStepProxy>();
                return view;
            });
        }
        root = &GameObject::Create<RectTransform>("TutorialRoot");
        storage->Initialize();
    }
    ~TutorialServiceTest() override {
        // A test that never calls Start has no container to dispose.
        if (container) {
            container->Dispose();
        }
        Common::ExpBackoffTools::SetJitterSource({});
    }

    std::vector<Config::Entry> Catalogue() const {
        auto* parent = &root->GetTransform();
        // Three kinds of step follow from this list: two with a template that loads, StarPanel
        // with an entry but an empty reference, and steps such as Blocker with no entry at all.
        return {{TutorialType::MergeItems, Platform::Assets::AssetReference(MergeItemsAddress), parent},
                {TutorialType::GameRules, Platform::Assets::AssetReference(GameRulesAddress), parent},
                {TutorialType::StarPanel, Platform::Assets::AssetReference(), parent}};
    }

    // A service as the game starts it, over the storage as it is now.
    TutorialService& Start(std::optional<std::vector<Config::Entry>> entries = std::nullopt) {
        // The running service is shut down before a new one reads the same storage. A reference
        // returned by an earlier Start must not be used after this point.
        if (container) {
            container->Dispose();
        }
        container.emplace();
        container->Bind<Analytics::IAnalyticsService>().FromInstance(analytics);
        container->Bind<Common::ILocalStorage>().FromInstance(storage);
        // The instantiator works on the very container it is bound in, so the container has to be
        // in place first. Through it, the proxy on a placed view and the debugger component get
        // the service.
        container->Bind<Platform::Di::Instantiator>().FromInstance(std::make_shared<Platform::Di::Instantiator>(*container));
        container->BindInterfacesAndSelfTo<TutorialService>().AsSingle().WithArguments(
            Config(entries ? *entries : Catalogue()));
        container->ResolveRoots();
        container->Initialize();
        service = container->Resolve<TutorialService>();
        return *service;
    }

    std::vector<GameObject*> Placed() const {
        std::vector<GameObject*> views;
        const auto& transform = root->GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            // A destroyed view may still be listed under its parent, so it is skipped. Counting it
            // would make a completed step look as if it were still on display.
            auto& child = transform.GetChild(i).GetGameObject();
            if (!child.IsDestroyed()) {
                views.push_back(&child);
            }
        }
        return views;
    }

    // Declared ahead of the storage, so the temporary folder is there before the storage is built
    // and goes only after it.
    Platform::Testing::TempDataFolder data;
    Platform::Testing::LogCapture log;
    std::shared_ptr<Platform::Assets::FakeAssetProvider> provider = std::make_shared<Platform::Assets::FakeAssetProvider>();
    std::shared_ptr<Fablegrove::Testing::FakeAnalyticsService> analytics =
        std::make_shared<Fablegrove::Testing::FakeAnalyticsService>();
    std::shared_ptr<Common::LocalStorage> storage =
        std::make_shared<Common::LocalStorage>(std::make_shared<Common::DefaultJsonSerializer>());
    GameObject* root = nullptr;
    // Empty until the first Start, and filled anew by each one.
    std::optional<Platform::Di::DiContainer> container;
    std::shared_ptr<TutorialService> service;
};

TEST_F(TutorialServiceTest, AFreshInstallHasNoStepCompletedAndAShownStepIsPlacedUnderItsRootOnceItsTemplateLoads) {
    auto& tutorial = Start();
    for (const auto step : AllTutorialTypes) {
        EXPECT_FALSE(tutorial.IsStepCompleted(step));
    }
    // Starting alone writes nothing: the key is absent until the list of completed steps first
    // changes.
    EXPECT_FALSE(storage->HasKey(TutorialService::CompletedStepsKey));

    EXPECT_TRUE(tutorial.TryShowStep(TutorialType::MergeItems));
    // The second call comes before any frame has run. It still answers true, but joins the showing
    // under way, so there is one view and one line of each kind in the log.
    EXPECT_TRUE(tutorial.TryShowStep(TutorialType::MergeItems));
    EXPECT_TRUE(tutorial.IsStepVisible(TutorialType::MergeItems)) << "visible from the start of its showing";
    EXPECT_EQ(tutorial.StepView(TutorialType::MergeItems), nullptr) << "its template is still loading";
    StepFrames(3);

    ASSERT_EQ(Placed().size(), 1u) << "two calls, one view";
    EXPECT_EQ(tutorial.StepView(TutorialType::MergeItems), Placed()[0]);
    EXPECT_EQ(log.Count("Show step MergeItems"), 1u);
    EXPECT_EQ(log.Count("Display step MergeItems"), 1u);

    // The view's proxy was injected: its OK completes the step, which takes the view away.
    Placed()[0]->GetComponent<TutorialStepProxy>()->CompleteStep(TutorialType::MergeItems);
    // No frame is run after the proxy's call, so the completion, the removal of the view and the
    // release of its template have all happened by the time it returns.
    EXPECT_TRUE(tutorial.IsStepCompleted(TutorialType::MergeItems));
    EXPECT_FALSE(tutorial.IsStepVisible(TutorialType::MergeItems));
    EXPECT_TRUE(Placed().empty());
    EXPECT_EQ(provider->Held(MergeItemsAddress), 0) << "the template is released with its view";
}

TEST_F(TutorialServiceTest, ACompletedStepIsStoredByNameRememberedAtTheNextStartAndNeverShownAgain) {
    auto& first = Start();
    std::vector<TutorialType> completions;
    auto subscription = first.StepCompleted.Subscribe([&](TutorialType step) { completions.push_back(step); });
    // The list keeps the order of completion, and the repeated MergeItems adds neither an event
    // nor a second entry. In storage each name begins with a small letter, as in "gameRules".
    first.CompleteStep(TutorialType::GameRules);
    first.CompleteStep(TutorialType::MergeItems);
    first.CompleteStep(TutorialType::MergeItems);
    EXPECT_EQ(completions, (std::vector<TutorialType>{TutorialType::GameRules, TutorialType::MergeItems}))
        << "a step never shown is completed all the same; the second completion raises nothing";
    EXPECT_EQ(storage->Load(TutorialService::CompletedStepsKey), std::optional<std::string>(R"(["gameRules","mergeItems"])"));
    // Given up while its service is still running, since the next Start disposes that service.
    subscription.Dispose();

    auto& next = Start();
    EXPECT_EQ(next.CompletedSteps(), (std::vector<TutorialType>{TutorialType::GameRules, TutorialType::MergeItems}));
    EXPECT_FALSE(next.TryShowStep(TutorialType::MergeItems));
    StepFrames(3);
    EXPECT_FALSE(next.IsStepVisible(TutorialType::MergeItems));
    EXPECT_TRUE(Placed().empty());
    // The log covers both starts, and neither of them showed the step: the first completed it
    // without showing it, and the second turned it down.
    EXPECT_FALSE(log.Contains("Show step MergeItems"));
}

TEST_F(TutorialServiceTest, AStoredListReadsNamesInAnyCaseAndNumbers) {
    // Stored before Start, because the service takes up the list as it starts. The 5 reads as
    // MergeItems, and the result keeps the stored order.
    storage->Store(TutorialService::CompletedStepsKey, std::optional<std::string>(R"(["BLOCKER", 5, "questComplete"])"));
    EXPECT_EQ(Start().CompletedSteps(),
              (std::vector<TutorialType>{TutorialType::Blocker, TutorialType::MergeItems, TutorialType::QuestComplete}));
}

TEST_F(TutorialServiceTest, AStoredValueThatIsNoListOfStepsStartsTheTutorialEmptyAndIsReplacedByTheNextCompletion) {
    // Four ways to be unreadable: broken JSON, an object where a list belongs, a list with an
    // unknown name, and a bare number.
    for (const auto* stored : {"{broken", R"({"steps":[1]})", R"(["noSuchStep"])", "7"}) {
        SCOPED_TRACE(stored);
        log.Clear();
        // Also overwrites the ["gameRules"] left by the previous round. With that in place
        // GameRules would count as completed and could not be shown below.
        storage->Store(TutorialService::CompletedStepsKey, std::optional<std::string>(stored));
        auto& tutorial = Start();
        EXPECT_TRUE(tutorial.CompletedSteps().empty());
        EXPECT_TRUE(log.Contains("cannot be read; the tutorial starts with none completed"));
        EXPECT_TRUE(tutorial.TryShowStep(TutorialType::GameRules));
        tutorial.CompleteStep(TutorialType::GameRules);
        EXPECT_EQ(storage->Load(TutorialService::CompletedStepsKey), std::optional<std::string>(R"(["gameRules"])"));
    }
}

TEST_F(TutorialServiceTest, AStepHiddenOrCompletedWhileItsTemplateLoadsIsNotPlaced) {
    auto& tutorial = Start();
    // MergeItems is given a slower load, and both steps are withdrawn before any frame runs. The
    // six frames then outlast both loads, so each template has had its chance to be placed by
    // mistake.
    provider->SetLatency(MergeItemsAddress, 3);
    tutorial.TryShowStep(TutorialType::MergeItems);
    tutorial.HideStep(TutorialType::MergeItems);
    tutorial.TryShowStep(TutorialType::GameRules);
    tutorial.CompleteStep(TutorialType::GameRules);
    StepFrames(6);
    EXPECT_TRUE(Placed().empty());
    EXPECT_FALSE(tutorial.IsStepVisible(TutorialType::MergeItems));
    EXPECT_EQ(provider->Held(MergeItemsAddress), 0) << "the late template is given back";
    EXPECT_EQ(provider->Held(GameRulesAddress), 0);

    // Hidden and shown again while the first load runs: only the second showing places its view.
    tutorial.TryShowStep(TutorialType::MergeItems);
    StepFrames(1);
    tutorial.HideStep(TutorialType::MergeItems);
    tutorial.TryShowStep(TutorialType::MergeItems);
    StepFrames(8);
    EXPECT_EQ(Placed().size(), 1u);
    EXPECT_NE(tutorial.StepView(TutorialType::MergeItems), nullptr);
    // One template held and not two: the load begun for the hidden showing has given its own back.
    EXPECT_EQ(provider->Held(MergeItemsAddress), 1);
}

TEST_F(TutorialServiceTest, AStepWithoutATemplateLogsWhyAndShowsNothing) {
    auto& tutorial = Start();
    // Blocker is missing from the catalogue and StarPanel has an empty reference. In both cases
    // true says only that the step is not completed yet, not that a view will follow.
    for (const auto& [step, line] : {std::pair{TutorialType::Blocker, "Failed to find entry for tutorial: Blocker"},
                                     std::pair{TutorialType::StarPanel, "Empty entry for tutorial: StarPanel"}}) {
        EXPECT_TRUE(tutorial.TryShowStep(step)) << "a step not completed is always taken";
        EXPECT_TRUE(log.Contains(line));
        EXPECT_FALSE(tutorial.IsStepVisible(step));
    }
    StepFrames(3);
    EXPECT_TRUE(Placed().empty());
}

TEST_F(TutorialServiceTest, ATemplateThatNeverLoadsIsLoggedAfterFiveAttemptsAndTheStepStaysVisibleUntilHidden) {
    auto& tutorial = Start();
    // All five attempts fail. Their waits add up to 8.125 seconds, about 488 frames at 60 a
    // second, so the 540 frames run below leave room for the last attempt to end.
    provider->FailNextLoads(MergeItemsAddress, 5);
    tutorial.TryShowStep(TutorialType::MergeItems);
    // Waits of 1, 1.5, 2.25 and 3.375 seconds between the five attempts.
    StepFrames(60 * 9);
    EXPECT_EQ(provider->Attempts(MergeItemsAddress), 5);
    EXPECT_EQ(log.Count("[Exception] [Tutorial]"), 1u);
    EXPECT_TRUE(tutorial.IsStepVisible(TutorialType::MergeItems));
    EXPECT_TRUE(Placed().empty());
    // The step is still marked visible though it has no view, so this call answers true and leaves
    // the count of attempts at five.
    EXPECT_TRUE(tutorial.TryShowStep(TutorialType::MergeItems));
    StepFrames(3);
    EXPECT_EQ(provider->Attempts(MergeItemsAddress), 5) << "counts as on display: no new load";

    tutorial.HideStep(TutorialType::MergeItems);
    EXPECT_FALSE(tutorial.IsStepVisible(TutorialType::MergeItems));
    EXPECT_TRUE(log.Contains("Hide step MergeItems"));
}

TEST_F(TutorialServiceTest, AResetForgetsOneStepOrEveryStepAndLeavesTheViewsOnDisplay) {
    auto& tutorial = Start();
    // Two steps are completed without being shown, and a third is on display without being
    // completed, so the resets have both kinds to act on.
    tutorial.CompleteStep(TutorialType::GameRules);
    tutorial.CompleteStep(TutorialType::Blocker);
    tutorial.TryShowStep(TutorialType::MergeItems);
    StepFrames(3);

    // Forgetting one step rewrites the stored list at once, with Blocker still in it.
    tutorial.ResetState(TutorialType::GameRules);
    EXPECT_EQ(tutorial.CompletedSteps(), (std::vector<TutorialType>{TutorialType::Blocker}));
    EXPECT_EQ(storage->Load(TutorialService::CompletedStepsKey), std::optional<std::string>(R"(["blocker"])"));
    tutorial.ResetState();
    EXPECT_TRUE(tutorial.CompletedSteps().empty());
    // A full reset stores an empty list and keeps the key, unlike a fresh install, where the key
    // does not exist.
    EXPECT_EQ(storage->Load(TutorialService::CompletedStepsKey), std::optional<std::string>("[]"));
    EXPECT_NE(tutorial.StepView(TutorialType::MergeItems), nullptr);
}

class TutorialServiceDebuggerTest : public TutorialServiceTest {
protected:
    // The panel is created after the base fixture is set up and destroyed before the base
    // destructor disposes the container, so it never outlives the services behind its options.
    TutorialServiceDebuggerTest() { Platform::DebugPanel::DebugPanel::Create(); }
    ~TutorialServiceDebuggerTest() override { Platform::DebugPanel::DebugPanel::Destroy(); }

    static Platform::DebugPanel::OptionDefinition& Option(const std::string& name) {
        auto option = Platform::DebugPanel::DebugPanel::Instance()->FindOption(name, "Tutorial");
        EXPECT_NE(option, nullptr) << name;
        return *option;
    }
};

TEST_F(TutorialServiceDebuggerTest, EachStepHasASwitchThatCompletesOrForgetsItAndResetStateForgetsThemAll) {
    auto& tutorial = Start();
    // Created through the container's instantiator, so that the component is given the service
    // Start has just made. Start therefore has to come first.
    auto& debugger = container->Resolve<Platform::Di::Instantiator>()->InstantiateComponent<TutorialServiceDebugger>(
        GameObject::Create("Debug"));
    Step();
    std::vector<std::string> names;
    for (const auto& option : Platform::DebugPanel::DebugPanel::Instance()->Options()) {
        names.push_back(option->Name());
    }
    // ResetState leads, followed by a switch for each of the nine steps, including those without a
    // template.
    EXPECT_EQ(names, (std::vector<std::string>{"ResetState", "GameRules", "QuestComplete", "BuilderStars", "StarPanel",
                                               "BuilderPlay", "MergeItems", "DropMachine", "BuilderScroll", "Blocker"}));
    std::vector<std::string> changed;
    // Subscribed after the options have been read, so only the changes made below are collected.
    auto watch = debugger.PropertyChanged.Subscribe(
        [&](DebugTools::AMonoDebugger&, const std::string& name) { changed.push_back(name); });

    // Put on display first, so that turning the switch on has a view to take away.
    tutorial.TryShowStep(TutorialType::MergeItems);
    StepFrames(3);
    ASSERT_TRUE(Option("MergeItems").TrySetValue(true));
    EXPECT_TRUE(tutorial.IsStepCompleted(TutorialType::MergeItems));
    EXPECT_TRUE(Placed().empty()) << "completed like any step: its view goes";
    tutorial.CompleteStep(TutorialType::Blocker);
    EXPECT_EQ(changed, (std::vector<std::string>{"MergeItems", "MergeItems", "Blocker"}))
        << "the completion, the switch, and a completion from elsewhere";

    // Turning the switch off forgets MergeItems alone. Blocker stays completed, which leaves
    // ResetState something to clear.
    ASSERT_TRUE(Option("MergeItems").TrySetValue(false));
    EXPECT_EQ(tutorial.CompletedSteps(), (std::vector<TutorialType>{TutorialType::Blocker})) << "only that step";
    Option("ResetState").Invoke();
    EXPECT_TRUE(tutorial.CompletedSteps().empty());
}

} // namespace
} // namespace Quillmoor::Fablegrove::Tutorial::Testing
