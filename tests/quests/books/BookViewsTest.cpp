// The book views: a cover's bar and percentage, the board screen's book panel over the real book service
// (its cover, its anchor, its animation when a delivery completes a quest, the bookshelf it opens) and the
// bookshelf dialog (listing, selecting, switching).
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonAnimationState.h"
#include "platform/anim/SkeletonData.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioClip.h"
#include "platform/di/Instantiator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "quests/books/BookPanelView.h"
#include "quests/books/BookView.h"
#include "quests/books/BookshelfDialogView.h"
#include "quests/books/BookshelfItemView.h"
#include "quests/books/ScreenLocations.h"
#include "tests/framework/fakes/RecordingAudioService.h"
#include "tests/presentation/dialogs/RecordingDialogService.h"
#include "tests/quests/books/BookTestSupport.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Books::Testing {
namespace {

using namespace Platform::Engine;

// Seconds the test templates' animations play.
constexpr float LightSeconds = 0.3f;
// Longer than the light and shorter than the pulse, which leaves a stretch where only the pulse
// still plays.
constexpr float SphereSeconds = 0.4f;
// The longest of the three, so it decides when the panel's animation, and with it the delivery, is
// over.
constexpr float PulseSeconds = 0.5f;

class RecordedLocations final : public ScreenLocation::IScreenLocationService {
public:
    Vector3 GetLocation(const std::string&) const override { return {}; }
    // The last origin set for a name wins. The pointers are not owned and serve only to be
    // compared with the transform a test expects.
    void SetLocation(const std::string& location, Transform* origin) override { locations[location] = origin; }
    std::map<std::string, Transform*> locations;
};

// Notes the two moves between screens, so a test can tell which was asked for and that nothing
// else was entered. The remaining calls do nothing and leave no trace.
class RecordingOrchestration final : public Orchestration::IOrchestrationService {
public:
    void PlayMergeField() override { calls.push_back("PlayMergeField"); }
    void PlayBuilder() override { calls.push_back("PlayBuilder"); }
    void ShowGames() override {}
    void LoadGame() override {}
    void RestartGame() override {}
    void LoadMeta() override {}
    void ShowSettings() override {}
    std::vector<std::string> calls;
};

// The views look an animation up by name and wait for its duration, so the sampler can be empty:
// no pose is ever checked.
std::shared_ptr<const Platform::Anim::SkeletonData> OneAnimation(const char* name, float seconds) {
    auto data = std::make_shared<Platform::Anim::SkeletonData>();
    auto animation = std::make_shared<Platform::Anim::SkeletalAnimation>();
    animation->Name = name;
    animation->Duration = seconds;
    animation->Sample = [](Platform::Anim::Skeleton&, float) {};
    data->Animations.push_back(animation);
    return data;
}

// A cover: a bar, a light and the cover's button, named after its book.
std::shared_ptr<GameObject> BuildCover(const std::string& name) {
    auto root = GameObject::CreateDetached<RectTransform>(name);
    auto& view = root->AddComponent<BookView>();
    view.Progress = &GameObject::Create<RectTransform>("Bar", *root).AddComponent<Platform::Ui::Slider>();
    auto& light = GameObject::Create<RectTransform>("Light", *root).AddComponent<Platform::Anim::SkeletonGraphic>();
    light.Player.Data = OneAnimation(BookView::LightAnimation, LightSeconds);
    view.AnimationLight = &light;
    view.Button = &root->AddComponent<Platform::Ui::Button>();
    return root;
}

// Meadow and harbour have covers; "lost" names one that does not exist.
constexpr const char* ThreeBooks = R"([
    {"id":"meadow","title":"The Meadow","caption":"Chapter 1","description":"Mow it.","bookAsset":"Books/meadow",
     "maxProgress":10,"progress":5},
    {"id":"harbour","title":"The Harbour","caption":"Chapter 2","description":"Moor it.","bookAsset":"Books/harbour",
     "maxProgress":3,"progress":2},
    {"id":"lost","title":"Lost","bookAsset":"Books/lost","maxProgress":4}])";

// What the views stand on besides the books: recording dialogs, anchors, navigation and sounds. Made
// before the book service's world, which binds them.
struct ViewServices {
    std::shared_ptr<Dialogs::Testing::RecordingDialogService> dialogs =
        std::make_shared<Dialogs::Testing::RecordingDialogService>();
    std::shared_ptr<RecordedLocations> anchors = std::make_shared<RecordedLocations>();
    std::shared_ptr<RecordingOrchestration> navigation = std::make_shared<RecordingOrchestration>();
    std::shared_ptr<Fablegrove::Testing::RecordingAudioService> audio =
        std::make_shared<Fablegrove::Testing::RecordingAudioService>();
};

// The book service over the quests' test world, with the views' services and an instantiator that injects
// the views.
class BookViewsTest : protected ViewServices, public BookServiceTest {
protected:
    // The lambda runs while BookServiceTest is being constructed, when this class's own members do
    // not exist yet. It can use the services only because ViewServices is the first base; with the
    // bases the other way round it would bind pointers that had not been made.
    BookViewsTest()
        : BookServiceTest([this](Platform::Di::DiContainer& container) {
              container.Bind<Platform::Di::Instantiator>().FromInstance(
                  std::make_shared<Platform::Di::Instantiator>(container));
              container.Bind<Dialogs::IDialogService>().FromInstance(dialogs);
              container.Bind<ScreenLocation::IScreenLocationService>().FromInstance(anchors);
              container.Bind<Orchestration::IOrchestrationService>().FromInstance(navigation);
              container.Bind<Audio::IAudioService>().FromInstance(audio);
          }) {
        auto& catalogue = Platform::Assets::Addressables::Catalogue();
        for (const char* name : {"meadow", "harbour"}) {
            const std::string address = std::string("Books/") + name;
            // The address is captured by value, since the template is built later, when the loop's
            // string is gone.
            catalogue.RegisterTemplate(address, [address] { return BuildCover(address); });
        }
    }
    ~BookViewsTest() override {
        // The views go here, while the container and the services they were given still exist: a
        // destructor's body runs before members and bases are destroyed. A view that a test has
        // already destroyed leaves an empty reference and is passed over.
        for (auto& object : made) {
            if (object) {
                DestroyImmediate(object.Get());
            }
        }
    }

    // The shelf with the active book as the log-in hands them over.
    void LogIn(const char* shelf, const char* activeId) {
        // The list goes first, so that the id can be resolved as soon as the active book arrives.
        bookService->UpdateData(Platform::Json::Deserialize<BookList>(shelf));
        std::string active = R"({"id":")";
        active += activeId;
        active += R"("})";
        bookService->UpdateData(Active(active.c_str()));
    }

    // Clones the template through the container's instantiator, which injects the services, and
    // remembers the clone for the destructor. Tests must work with the returned view, not with the
    // original they passed in.
    template <class T>
    T& Make(T& original) {
        auto& view = container.Resolve<Platform::Di::Instantiator>()->InstantiatePrefabForComponent(original);
        made.emplace_back(&view.GetGameObject());
        return view;
    }

    // Frames until the covers asked for have loaded.
    void Load() { StepFrames(3); }

    // Null as long as no cover has loaded, or when its address cannot be loaded.
    static BookView* CoverOf(const Fablegrove::Common::TemplateView& view) {
        auto* instance = view.Instance();
        return instance ? instance->GetComponent<BookView>() : nullptr;
    }

    std::vector<Ref<GameObject>> made;
};

TEST_F(BookViewsTest, ACoverShowsItsProgressAndTheShelfItsPercentageNeverNaN) {
    struct Case {
        int progress;
        int maxProgress;
        float ratio;
        float bar;
        const char* percent;
    };
    // The text cuts off instead of rounding: 2 of 3 is 66.67 and shows 66%. At 12 of 10 the ratio
    // stays 1.2, while the bar stops at 1 and the text at 100%. A maximum of 0 counts as complete,
    // so neither 0 / 0 nor 4 / 0 is ever divided into a NaN or an infinity.
    const Case cases[] = {
        {7, 10, 0.7f, 0.7f, "70%"},  {2, 3, 2.f / 3.f, 2.f / 3.f, "66%"},
        {12, 10, 1.2f, 1.f, "100%"}, {0, 10, 0.f, 0.f, "0%"},
        {0, 0, 1.f, 1.f, "100%"},    {4, 0, 1.f, 1.f, "100%"},
    };
    auto cover = BuildCover("Cover");
    auto& view = *cover->GetComponent<BookView>();
    for (const auto& c : cases) {
        const auto book = std::make_shared<Book>("book", c.maxProgress, c.progress);
        const auto name = std::to_string(c.progress) + " of " + std::to_string(c.maxProgress);
        view.SetData(book);
        EXPECT_FLOAT_EQ(BookView::ProgressRatio(*book), c.ratio) << name;
        EXPECT_FLOAT_EQ(view.Progress->Value(), c.bar) << name << ": the bar's own range applies";
        EXPECT_EQ(BookshelfItemView::ProgressText(*book), c.percent) << name;
    }
}

// The board screen's panel as its template builds it: the cover under a sphere that swells, a pulse and
// a sound.
class BookPanelTest : public BookViewsTest {
protected:
    // The panel shows a cover on return only if a book was already active, so tests log in before
    // they call this.
    BookPanelView& MakePanel() {
        auto original = GameObject::CreateDetached<RectTransform>("BookPanel");
        auto& panel = original->AddComponent<BookPanelView>();
        Platform::Anim::AnimatorController::Builder pulse("Pulse");
        pulse.Trigger(BookPanelView::ProgressTrigger).State("Idle", 1.f, true).State("Pulse", PulseSeconds);
        // The trigger starts the pulse from whatever state the animator is in.
        pulse.AnyStateTransition("Pulse", true).If(BookPanelView::ProgressTrigger);
        // An exit time of 1 is one full play, so the animator is back in Idle after PulseSeconds.
        pulse.Transition("Pulse", "Idle").AfterExitTime(1.f);
        panel.Animator = &original->AddComponent<Platform::Anim::Animator>(pulse.Build());
        auto& sphere = GameObject::Create<RectTransform>("Sphere", *original);
        auto& skeleton = sphere.AddComponent<Platform::Anim::SkeletonGraphic>();
        skeleton.Player.Data = OneAnimation(BookPanelView::SphereAnimation, SphereSeconds);
        panel.AnimationSphere = &skeleton;
        // Starts hidden, so that finding it active later proves the progress animation switched it
        // on.
        sphere.SetActive(false);
        panel.SfxProgress = Platform::Audio::AudioClip::CreateSilent("progress", 0.1);
        auto& view = Make(panel);
        // The cover loads over some frames; without this the returned panel would have none yet.
        Load();
        return view;
    }
};

TEST_F(BookPanelTest, TheCoverFollowsTheActiveBookAndItsBarIsTheBookPanelAnchor) {
    LogIn(ThreeBooks, "meadow");
    auto& panel = MakePanel();
    auto* cover = panel.CurrentBookView();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->GetGameObject().Name(), "Books/meadow");
    EXPECT_FLOAT_EQ(cover->Progress->Value(), 0.5f);
    // The anchor is the bar's own transform, so it has to be set anew whenever the cover is
    // replaced.
    EXPECT_EQ(anchors->locations[ScreenLocations::BookPanel], &cover->Progress->GetTransform());

    bookService->UpdateData(Active(R"({"id":"harbour"})"));
    EXPECT_EQ(panel.CurrentBookView(), nullptr) << "the old cover goes at once";
    Load();
    cover = panel.CurrentBookView();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Book()->Id(), "harbour");
    // Counts the covers in the whole scene: the old one must be destroyed, not just hidden or
    // forgotten by the panel.
    EXPECT_EQ(FindObjectsOfType<BookView>().size(), 1u);
    EXPECT_EQ(anchors->locations[ScreenLocations::BookPanel], &cover->Progress->GetTransform());

    // A cover that cannot be loaded: no cover, and a progress change has nothing to show it on.
    bookService->UpdateData(Active(R"({"id":"lost"})"));
    Load();
    EXPECT_EQ(panel.CurrentBookView(), nullptr);
    EXPECT_GE(log.Count(Platform::Core::ConsoleLevel::Error, "Books/lost"), 1u);
    // The model still accepts the progress, and the panel's handler has to cope with having no
    // cover.
    EXPECT_TRUE(books->UpdateBookState(2));
}

TEST_F(BookPanelTest, ACompletedQuestJumpsTheBarAndTheDeliveryWaitsForTheAnimation) {
    bookService->UpdateData(Platform::Json::Deserialize<BookList>(ThreeBooks));
    // This record is used instead of LogIn because it brings the quest that the delivery
    // completes.
    bookService->UpdateData(Active(ActiveMeadow));
    auto& panel = MakePanel();
    auto* cover = panel.CurrentBookView();
    ASSERT_NE(cover, nullptr);
    auto& sphere = panel.AnimationSphere->GetGameObject();

    auto delivery = Deliver(1, 0, "flower_2");
    // Read before any frame is stepped, so the bar jumps to its new value and does not glide
    // there.
    EXPECT_FLOAT_EQ(cover->Progress->Value(), 0.8f) << "5 + 3 of 10 at once";
    EXPECT_TRUE(sphere.ActiveSelf());
    // The sphere is moved to the bar's progress point on the cover, so the swelling happens where
    // the progress is shown.
    EXPECT_EQ(sphere.GetTransform().Position(), cover->ProgressLocation().Position());
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"progress"});
    const auto light = cover->AnimationLight->AnimationState()->GetCurrent(0);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->Animation()->Name, BookView::LightAnimation);

    // 0.4 s at 60 frames a second is 24 frames, and 2 more make 26. The sphere's animation is over
    // by then, while the pulse needs 30.
    StepFrames(static_cast<int>(SphereSeconds * 60.f) + 2);
    EXPECT_FALSE(delivery.IsCompleted()) << "the pulse plays longest";
    EXPECT_TRUE(sphere.ActiveSelf());
    // The remaining 0.1 s gives 5 or 6 frames, depending on how the float is cut off. With the 4
    // added, at least 35 have passed in total, beyond the pulse's 30.
    StepFrames(static_cast<int>((PulseSeconds - SphereSeconds) * 60.f) + 4);
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    EXPECT_FALSE(sphere.ActiveSelf());
    // The hold that the delivery placed on the hud has been given back.
    EXPECT_EQ(hud->holds, 0);
}

TEST_F(BookPanelTest, ThePanelGoingAwayDuringTheAnimationStillEndsTheDelivery) {
    bookService->UpdateData(Platform::Json::Deserialize<BookList>(ThreeBooks));
    bookService->UpdateData(Active(ActiveMeadow));
    auto& panel = MakePanel();
    auto delivery = Deliver(1, 0, "flower_2");
    // Five frames lie well inside the pulse's 30, so the panel is destroyed in the middle of its
    // animation.
    StepFrames(5);
    ASSERT_FALSE(delivery.IsCompleted());
    DestroyImmediate(&panel.GetGameObject());
    // Gives the waiting animation one frame to notice that its panel is gone.
    Step();
    // The delivery has to succeed, not be cancelled or fail: the quest was completed whether or
    // not anyone saw the animation.
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    EXPECT_EQ(hud->holds, 0);
    EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
}

TEST_F(BookPanelTest, ATapOnTheCoverOpensOneBookshelfAtATime) {
    LogIn(ThreeBooks, "meadow");
    auto& panel = MakePanel();
    panel.CurrentBookView()->Button->OnClick.Raise();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // The reference is read only until the next tap, because another dialog added to the vector
    // could move its elements.
    const auto& shown = dialogs->shown[0];
    EXPECT_NE(shown.viewType.find("BookshelfDialogView"), std::string::npos);
    EXPECT_FALSE(shown.placement.IsOverlay);
    EXPECT_FALSE(shown.placement.IsQueued);
    EXPECT_EQ(shown.placement.Priority, 0);
    EXPECT_TRUE(panel.IsBookshelfOpen());

    // Calls the handler directly, so the refusal is shown to come from the open shelf and not from
    // the button.
    panel.CurrentBookView()->OnButtonClick();
    EXPECT_EQ(dialogs->shown.size(), 1u) << "the shelf is open";
    // Disposing the handle stands for the dialog closing. The panel learns of it in the next step
    // and only then allows a new shelf.
    dialogs->shown[0].handle->Dispose();
    Step();
    EXPECT_FALSE(panel.IsBookshelfOpen());
    panel.CurrentBookView()->OnButtonClick();
    EXPECT_EQ(dialogs->shown.size(), 2u);
}

// The bookshelf as its template builds it: the preview, the texts and the first item of the list.
class BookshelfTest : public BookViewsTest {
protected:
    // The preview is built without the play layer, since only items in the list are marked as
    // selected. Its LayerPlay stays unset, so the preview must not be passed through Listed, which
    // reads that layer.
    static BookshelfItemView& AddItem(GameObject& parent, const std::string& name, bool withLayer) {
        auto& object = GameObject::Create<RectTransform>(name, parent);
        auto& item = object.AddComponent<BookshelfItemView>();
        item.Root = &GameObject::Create<RectTransform>("Cover", object).GetTransform();
        item.TextProgress =
            &GameObject::Create<RectTransform>("Percent", object).AddComponent<Platform::Render::Text>();
        if (withLayer) {
            item.LayerPlay = &GameObject::Create<RectTransform>("Play", object);
        }
        return item;
    }

    BookshelfDialogView& MakeShelf() {
        auto original = GameObject::CreateDetached<RectTransform>("BookshelfDialog");
        auto& dialog = original->AddComponent<BookshelfDialogView>();
        dialog.BookView = &AddItem(*original, "Preview", false);
        const auto text = [&original](const char* name) {
            return &GameObject::Create<RectTransform>(name, *original).AddComponent<Platform::Render::Text>();
        };
        dialog.TextTitle = text("Title");
        dialog.TextCaption = text("Caption");
        dialog.TextDescription = text("Description");
        auto& list = GameObject::Create<RectTransform>("Books", *original);
        // The template has a single item. The shelf makes the others it needs from it, which is
        // where names such as Book01 and Book02 come from.
        dialog.BookViews = {&AddItem(list, "Book", true)};
        dialog.SfxReturn = Platform::Audio::AudioClip::CreateSilent("return", 0.1);
        auto& shelf = Make(dialog);
        // Set before the shelf opens, so that no closing can be missed.
        shelf.Closed = [this] { closed = true; };
        shelf.Open();
        Load();
        return shelf;
    }

    // Gives a line for each visible item, in list order, such as "Book01 harbour 66% selected":
    // object name, book id, percentage and mark. Hidden items are left out, so a shelf that has
    // shrunk lists only the books it still has.
    static std::vector<std::string> Listed(const BookshelfDialogView& shelf) {
        std::vector<std::string> listed;
        for (const auto& item : shelf.BookViews) {
            if (item->GetGameObject().ActiveSelf()) {
                listed.push_back(item->GetGameObject().Name() + " " + item->Book()->Id() + " " +
                                 item->TextProgress->Value + (item->LayerPlay->ActiveSelf() ? " selected" : ""));
            }
        }
        return listed;
    }

    // A tap on the item's cover.
    static void Tap(BookshelfItemView& item) {
        auto* cover = CoverOf(item);
        // The assertion returns only from this helper, so after a failure the test itself goes on.
        // It fails for an item whose cover has not loaded or does not exist, such as that of
        // "lost".
        ASSERT_NE(cover, nullptr);
        cover->Button->OnClick.Raise();
    }

    bool closed = false;
};

TEST_F(BookshelfTest, EveryBookIsListedWithItsProgressAndTheActiveOneIsPreviewed) {
    LogIn(ThreeBooks, "harbour");
    auto& shelf = MakeShelf();
    EXPECT_EQ(Listed(shelf),
              (std::vector<std::string>{"Book meadow 50%", "Book01 harbour 66% selected", "Book02 lost 0%"}));
    // The selection starts on the active book, here the second in the list, and not on the first
    // item.
    EXPECT_EQ(shelf.SelectedBookView(), shelf.BookViews[1].Get());
    EXPECT_EQ(shelf.BookView->Book()->Id(), "harbour");
    EXPECT_EQ(CoverOf(*shelf.BookView)->Book()->Id(), "harbour") << "the preview shows the cover";
    EXPECT_EQ(CoverOf(*shelf.BookViews[0])->Book()->Id(), "meadow");
    EXPECT_EQ(shelf.TextTitle->Value, "The Harbour");
    EXPECT_EQ(shelf.TextCaption->Value, "Chapter 2");
    EXPECT_EQ(shelf.TextDescription->Value, "Moor it.");

    // A new shelf of one book: the list follows.
    books->SetData(Platform::Json::Deserialize<BookList>(R"([{"id":"meadow","title":"The Meadow","maxProgress":0}])"));
    EXPECT_EQ(Listed(shelf), std::vector<std::string>{"Book meadow 100% selected"});
    EXPECT_EQ(shelf.TextTitle->Value, "The Meadow");
}

TEST_F(BookshelfTest, TheFirstTapSelectsAndTheSecondSwitchesAndEntersTheBoard) {
    LogIn(ThreeBooks, "meadow");
    // Holds the answer back, so the shelf can be examined while the switch is under way.
    bookNetwork->hold = true;
    auto& shelf = MakeShelf();
    ASSERT_TRUE(shelf.IsInputActive());
    auto& harbour = *shelf.BookViews[1];

    Tap(harbour);
    // Only the mark has moved to harbour: the order and the percentages stay as they were.
    EXPECT_EQ(Listed(shelf),
              (std::vector<std::string>{"Book meadow 50%", "Book01 harbour 66% selected", "Book02 lost 0%"}));
    EXPECT_EQ(shelf.BookView->Book()->Id(), "harbour");
    EXPECT_EQ(shelf.TextTitle->Value, "The Harbour");
    EXPECT_TRUE(bookNetwork->calls.empty()) << "the first tap only selects";

    // The item is selected by now, so the same tap asks for the switch.
    Tap(harbour);
    EXPECT_EQ(bookNetwork->calls, std::vector<std::string>{"switch harbour"});
    EXPECT_FALSE(shelf.IsInputActive()) << "no second switch meanwhile";
    // The board is not entered and the shelf does not close until the server has answered.
    EXPECT_TRUE(navigation->calls.empty());
    EXPECT_FALSE(closed);

    // The rest of the switch runs on from this result without a frame: the book becomes active,
    // the board is entered and the shelf closes.
    bookNetwork->pending->SetResult(SwitchBookResponse{Active(R"({"id":"harbour"})")});
    EXPECT_EQ(books->ActiveBook()->Id(), "harbour");
    EXPECT_EQ(navigation->calls, std::vector<std::string>{"PlayMergeField"});
    EXPECT_TRUE(closed);
}

TEST_F(BookshelfTest, TheActiveBookTappedAgainPlaysTheReturnSoundAndCloses) {
    LogIn(R"([{"id":"meadow","bookAsset":"Books/meadow","maxProgress":10,"progress":5}])", "meadow");
    auto& shelf = MakeShelf();
    // The active book is selected from the start, so the single tap below already counts as the
    // confirming one.
    ASSERT_EQ(shelf.SelectedBookView(), shelf.BookViews[0].Get());
    Tap(*shelf.BookViews[0]);
    EXPECT_EQ(audio->oneShots, std::vector<std::string>{"return"});
    EXPECT_TRUE(closed);
    // Meadow is active already, so there is nothing to switch: no request goes out, and the shelf
    // closes without asking for the board.
    EXPECT_TRUE(bookNetwork->calls.empty());
    EXPECT_TRUE(navigation->calls.empty());
}

TEST_F(BookshelfTest, AFailedSwitchLeavesTheShelfOpenForAnotherTry) {
    LogIn(ThreeBooks, "meadow");
    // The answer is ready at once, so only the handler below can stop the switch.
    bookNetwork->activeBook = Active(R"({"id":"harbour"})");
    auto failing = bookService->BookSwitchedAsync.Subscribe([] {
        return Platform::Tasks::Task<>::FromException(
            std::make_exception_ptr(std::runtime_error("the board was not sent")));
    });
    auto& shelf = MakeShelf();
    auto& harbour = *shelf.BookViews[1];
    Tap(harbour);
    // The first tap selected harbour; this one starts the switch, which fails before its request
    // is sent.
    Tap(harbour);
    EXPECT_TRUE(bookNetwork->calls.empty());
    // The shelf catches the failure and logs it once instead of letting it escape from the tap.
    EXPECT_EQ(log.Count("the board was not sent"), 1u);
    EXPECT_TRUE(shelf.IsInputActive()) << "the player can try again or close the shelf";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(navigation->calls.empty());
    EXPECT_EQ(books->ActiveBook()->Id(), "meadow");

    failing.Dispose();
    // One tap is enough this time: the failed switch left harbour selected.
    Tap(harbour);
    EXPECT_EQ(bookNetwork->calls, std::vector<std::string>{"switch harbour"});
    EXPECT_EQ(navigation->calls, std::vector<std::string>{"PlayMergeField"});
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace Quillmoor::Fablegrove::Books::Testing
