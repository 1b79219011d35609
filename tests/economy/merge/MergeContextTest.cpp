// The board screen's own context: its installer's bindings, and the context service that loads the board's
// graphics and makes the screen's views under the loading screen, again for every new configuration.
#include "board/merge/IMergeCacheService.h"
#include "economy/merge/ItemGroupViews.h"
#include "economy/merge/MergeContextMonoInstaller.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/di/Context.h"
#include "tests/board/merge/BoardViewsTestSupport.h"
#include "tests/flow/orchestration/RecordingOrchestration.h"
#include "tests/presentation/loadingscreen/RecordingLoadingScreen.h"

#include <gtest/gtest.h>

namespace Quillmoor::Fablegrove::Merge::Testing {
namespace {

// Stands for the screen's views: what its instantiator gave it.
class ViewsProbe final : public Platform::Engine::ComponentT<ViewsProbe> {
public:
    // Called by the container through InjectMethods. It stores the cache service it was given, so
    // a test can check which container supplied it.
    void Init(std::shared_ptr<IMergeCacheService> cacheService) { cache = std::move(cacheService); }
    using InjectMethods = Platform::Di::Methods<&ViewsProbe::Init>;
    // Null until Init has run.
    std::shared_ptr<IMergeCacheService> cache;
};

class MergeContextTest : public BoardViewsTest {
protected:
    MergeContextTest() {
        // Without jitter the waits between retries are the same in every run, so the failing
        // download ends within the frames its test steps through.
        Common::ExpBackoffTools::SetJitterSource([](int, int) { return 0; });
        container.Bind<LoadingScreen::ILoadingScreenService>().FromInstance(loading);
        container.Bind<Orchestration::IOrchestrationService>().FromInstance(orchestration);
        auto views = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("BoardViews");
        views->AddComponent<ViewsProbe>();
        templates.push_back(views);
        // The screen is built as a template with its own context and installer. Nothing loads yet;
        // that starts when MakeScreen() copies it under the canvas.
        auto screen = Platform::Engine::GameObject::CreateDetached<Platform::Engine::RectTransform>("MergeScreen");
        screen->AddComponent<Platform::Di::GameObjectContext>();
        auto& installer = screen->AddComponent<MergeContextMonoInstaller>();
        // Only the settings are shared with the fixture's cache. The screen still makes a service
        // of its own, which the first test checks.
        installer.CacheServiceConfig = cache->CacheConfig();
        installer.ItemViewTemplate = itemViewTemplate;
        installer.ItemPoolRoot = &Child(*screen, "ItemPool").GetTransform();
        // A plain pointer, valid because the templates list keeps the object for as long as the
        // fixture lives. The same holds for screenTemplate.
        installer.ViewTemplate = views.get();
        installer.ViewRoot = &Child(*screen, "ViewRoot").GetTransform();
        installer.ItemGroupDialog = Platform::Assets::AssetReference("ItemGroupDialog");
        templates.push_back(screen);
        screenTemplate = screen.get();
    }
    // The jitter source is static, so the fixed one would otherwise carry over into tests that run
    // later.
    ~MergeContextTest() override { Common::ExpBackoffTools::SetJitterSource({}); }

    // Call this before Views(), which searches below the viewRoot set here. That root is looked up
    // by name in the new copy, since the template's own child never receives any views.
    Platform::Engine::GameObject& MakeScreen() {
        auto& screen = instantiator->InstantiatePrefab(*screenTemplate, &canvas->GetTransform());
        viewRoot = &screen.GetTransform().Find("ViewRoot")->GetGameObject();
        return screen;
    }
    std::vector<ViewsProbe*> Views() const {
        std::vector<ViewsProbe*> live;
        // Inactive objects are included, and those already destroyed are skipped: a replaced view
        // can still hang in the hierarchy until its removal is carried out.
        for (auto* probe : viewRoot->GetComponentsInChildren<ViewsProbe>(true)) {
            if (!probe->GetGameObject().IsDestroyed()) {
                live.push_back(probe);
            }
        }
        return live;
    }
    int Sent(const std::string& name) const {
        // Kept in a local so that both iterators below belong to the same list.
        const auto names = analytics->Names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    std::shared_ptr<Fablegrove::Testing::RecordingLoadingScreen> loading =
        std::make_shared<Fablegrove::Testing::RecordingLoadingScreen>();
    std::shared_ptr<Orchestration::Testing::RecordingOrchestration> orchestration =
        std::make_shared<Orchestration::Testing::RecordingOrchestration>();
    Platform::Engine::GameObject* screenTemplate = nullptr;
    Platform::Engine::GameObject* viewRoot = nullptr;
};

TEST_F(MergeContextTest, TheScreenLoadsItsGraphicsUnderTheLoadingScreenAndThenMakesItsViews) {
    auto& screen = MakeScreen();
    auto* context = screen.GetComponent<Platform::Di::GameObjectContext>()->Container();
    ASSERT_NE(context, nullptr);
    // The loading screen is up as soon as the screen is made, before the first frame; the views
    // come only after the frames below.
    EXPECT_EQ(loading->calls, std::vector<std::string>{"show Entrance"});
    EXPECT_TRUE(Views().empty()) << "not before the graphics";
    StepFrames(10);
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Entrance", "hide"}));
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"MergeDownloading", "MergeDownloaded"}));
    EXPECT_TRUE(analytics->events.back().second.contains("LoadTime"));
    ASSERT_EQ(Views().size(), 1u);
    EXPECT_EQ(Views()[0]->cache, context->Resolve<IMergeCacheService>()) << "the views see the screen's own cache";
    // The cast brings both pointers to the interface type. The fixture's own cache must not reach
    // the views, although it exists at the same time.
    EXPECT_NE(Views()[0]->cache, std::static_pointer_cast<IMergeCacheService>(cache));
    auto& itemView = context->Resolve<IMergeCacheService>()->GetItemView();
    EXPECT_TRUE(itemView.GetTransform().IsChildOf(screen.GetTransform())) << "made by the screen's own pool";
    // The screen's context and the outer container give the same answer, so the pool the screen
    // made for its cache cannot be resolved from outside that cache.
    EXPECT_EQ(context->TryResolve<MergeItemView::Pool>(), container.TryResolve<MergeItemView::Pool>())
        << "the screen's pool serves its cache alone";
    // The view goes back to the pool it was taken from before the test ends.
    context->Resolve<IMergeCacheService>()->Release(itemView);
}

TEST_F(MergeContextTest, TwoNewConfigurationsInARowEndTheFirstLoadSilentlyAndLeaveOneView) {
    MakeScreen();
    StepFrames(10);
    // The first load is complete here. Clearing both records lets the counts below cover only the
    // two new configurations.
    analytics->events.clear();
    loading->calls.clear();
    // No frame runs between the two calls, so the second configuration arrives while the load for
    // the first is still under way.
    model->ItemConfigsUpdated.Raise();
    model->ItemConfigsUpdated.Raise();
    StepFrames(10);
    EXPECT_EQ(Sent("MergeDownloading"), 2);
    EXPECT_EQ(Sent("MergeDownloaded"), 1);
    EXPECT_EQ(Sent("MergeDownloadFailed"), 0);
    // The load that was cut short hides the loading screen too, so each show has its hide.
    // Analytics differ: two starts, one finish and no failure, because being replaced is not an
    // error.
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Entrance", "show Entrance", "hide", "hide"}));
    EXPECT_EQ(Views().size(), 1u);
}

TEST_F(MergeContextTest, AFailedDownloadTakesThePlayerHomeWithoutAViewAndTheLoadingScreenGoes) {
    // Set before the screen is made, as its load starts at once. The icon then fails five times in
    // a row, which uses up the retries.
    provider->FailNextLoads("icons/wood_1", 5);
    MakeScreen();
    // 80 frames of 0.25 seconds make 20 seconds, enough for the growing waits between the
    // attempts.
    StepFrames(80, 0.25);
    EXPECT_EQ(Sent("MergeDownloadFailed"), 1);
    EXPECT_TRUE(analytics->events.back().second.contains("Error"));
    EXPECT_EQ(orchestration->calls, std::vector<std::string>{"PlayBuilder"});
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Entrance", "hide"}));
    EXPECT_TRUE(Views().empty());
    EXPECT_TRUE(log.Contains("Scripted failure"));
}

TEST_F(MergeContextTest, DestroyingTheScreenEndsItsLoadAndDisposesItsContext) {
    auto& screen = MakeScreen();
    // Fetched while the context still exists. The shared pointer keeps the service alive after the
    // screen is gone, so its state can be checked at the end.
    auto service = screen.GetComponent<Platform::Di::GameObjectContext>()->Container()->Resolve<MergeCacheService>();
    Platform::Engine::Destroy(screen);
    StepFrames(10);
    EXPECT_EQ(loading->calls, (std::vector<std::string>{"show Entrance", "hide"})) << "the cancelled load hides it";
    // A cancelled load reports neither success nor failure, as when a new configuration replaces
    // it.
    EXPECT_EQ(Sent("MergeDownloaded"), 0);
    EXPECT_EQ(Sent("MergeDownloadFailed"), 0);
    EXPECT_THROW(service->CancelWithService(), Platform::Core::InvalidOperationException) << "disposed";
}

} // namespace
} // namespace Quillmoor::Fablegrove::Merge::Testing
