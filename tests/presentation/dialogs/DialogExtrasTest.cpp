/*
 * Exercises the dialog animation views and the debugger component without the real dialog service.
 * The tween view is checked against the positions, scale and alpha it should reach, the animator
 * view against a small controller with open and close triggers. In both, the returned task is the
 * contract: it completes when the animation ends, is cancelled with its token, and is already
 * complete when there is nothing to animate. The debugger talks to a recording service that keeps
 * the placements it was asked for.
 */
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/tasks/CancellationToken.h"
#include "presentation/dialogs/AnimatorDialogAnimationView.h"
#include "presentation/dialogs/DialogServiceDebugger.h"
#include "presentation/dialogs/TweenDialogAnimationView.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Dialogs;
using namespace Platform::Engine;
using Platform::Tasks::CancellationTokenSource;

// Builds a dialog whose background fades and whose panel both moves and scales. The look set up
// here is what the view must return to when it opens.
class TweenDialogAnimationViewTest : public Platform::Testing::EngineTest {
protected:
    TweenDialogAnimationViewTest() {
        // The root stays inactive until the view has its parts and settings, because activating it
        // puts the view into its closed look at once, and that needs the template's values in
        // place.
        root.SetActive(false);
        bg.Color.a = 0.8f;
        panel.GetTransform().SetLocalPosition({10, 20, 0});
        panel.GetTransform().SetLocalScale({2, 2, 2});
        view = &root.AddComponent<TweenDialogAnimationView>();
        view->BgImage = &bg;
        view->MoveTransform = &panel.GetTransform();
        view->ScaleTransform = &panel.GetTransform();
        // A shift relative to the template's position: the panel at y 20 starts at 20 - 100 = -80.
        view->StartPositionShift = {0, -100, 0};
        // An absolute starting scale, not a factor: the panel starts at 0.5, not at 2 * 0.5 = 1.
        view->ScaleFrom = {0.5f, 0.5f, 0.5f};
        view->OpenDuration = 0.5f;
        view->CloseDuration = 0.25f;
        root.SetActive(true);
    }

    // Declared first because the background and the panel are created as its children.
    GameObject& root = GameObject::Create<RectTransform>("dialog");
    Platform::Render::Image& bg = GameObject::Create<RectTransform>("bg", root).AddComponent<Platform::Render::Image>();
    GameObject& panel = GameObject::Create<RectTransform>("panel", root);
    TweenDialogAnimationView* view = nullptr;
};

TEST_F(TweenDialogAnimationViewTest, StartsClosedOpensToTheTemplatesLookAndClosesBack) {
    // No frame has run yet, so the closed look comes from activation and the dialog cannot flash
    // open before its animation.
    EXPECT_EQ(bg.Color.a, 0.f);
    EXPECT_EQ(panel.GetTransform().LocalPosition(), (Vector3{10, -80, 0}));
    EXPECT_EQ(panel.GetTransform().LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));

    auto open = view->PlayOpenAnimation({});
    // Twenty frames fall short of the 0.5 open duration and thirty-five pass it; the 0.25 close
    // below fits within twenty.
    StepFrames(20);
    EXPECT_FALSE(open.IsCompleted()) << "half a second";
    StepFrames(15);
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(bg.Color.a, 0.8f);
    EXPECT_EQ(panel.GetTransform().LocalPosition(), (Vector3{10, 20, 0}));
    EXPECT_EQ(panel.GetTransform().LocalScale(), (Vector3{2, 2, 2}));

    auto close = view->PlayCloseAnimation({});
    StepFrames(20);
    ASSERT_TRUE(close.IsCompletedSuccessfully());
    EXPECT_EQ(bg.Color.a, 0.f);
    EXPECT_EQ(panel.GetTransform().LocalPosition(), (Vector3{10, -80, 0}));
}

TEST_F(TweenDialogAnimationViewTest, ACancelledTokenEndsTheAnimationAsCancelled) {
    CancellationTokenSource source;
    auto open = view->PlayOpenAnimation(source.Token());
    StepFrames(5);
    source.Cancel();
    // The task is cancelled inside Cancel, without waiting for the next frame.
    EXPECT_TRUE(open.IsCanceled());
}

TEST_F(TweenDialogAnimationViewTest, AViewWithoutPartsIsDoneAtOnce) {
    // With no image or transforms assigned, both tasks are complete on return, so a caller
    // awaiting them loses no frame.
    auto& bare = GameObject::Create("bare").AddComponent<TweenDialogAnimationView>();
    EXPECT_TRUE(bare.PlayOpenAnimation({}).IsCompletedSuccessfully());
    EXPECT_TRUE(bare.PlayCloseAnimation({}).IsCompletedSuccessfully());
}

class AnimatorDialogAnimationViewTest : public Platform::Testing::EngineTest {
protected:
    GameObject& root = GameObject::Create("dialog");
    // Closed leads to Opening only on the open trigger, while Closing can be entered from any
    // state. Opening lasts 0.5 and Closing 0.25, the times the view has to wait out.
    Platform::Anim::Animator& animator =
        root.AddComponent<Platform::Anim::Animator>(Platform::Anim::AnimatorController::Builder("dialog")
                                                        .Trigger("open")
                                                        .Trigger("close")
                                                        .State("Closed", 1.f, true)
                                                        .State("Opening", 0.5f)
                                                        .State("Closing", 0.25f)
                                                        .Transition("Closed", "Opening")
                                                        .If("open")
                                                        .AnyStateTransition("Closing")
                                                        .If("close")
                                                        .Build());
    AnimatorDialogAnimationView& view = root.AddComponent<AnimatorDialogAnimationView>();
};

TEST_F(AnimatorDialogAnimationViewTest, SetsTheTriggerAndWaitsForTheAnimation) {
    // Assigned here and not in the fixture, because the next test needs the view without an
    // animator.
    view.Animator = &animator;
    view.OpenTrigger = "open";
    view.CloseTrigger = "close";
    auto open = view.PlayOpenAnimation({});
    StepFrames(10);
    EXPECT_FALSE(open.IsCompleted());
    StepFrames(30);
    EXPECT_TRUE(open.IsCompletedSuccessfully());

    CancellationTokenSource source;
    auto close = view.PlayCloseAnimation(source.Token());
    // One frame lets the close animation get under way, so the cancellation interrupts a running
    // wait.
    Step();
    source.Cancel();
    EXPECT_TRUE(close.IsCanceled());
}

TEST_F(AnimatorDialogAnimationViewTest, WithoutAnAnimatorThereIsNothingToWaitFor) {
    EXPECT_TRUE(view.PlayOpenAnimation({}).IsCompletedSuccessfully());
}

// Records the information dialogs asked for.
class RecordingDialogService final : public IDialogService {
public:
    std::vector<DialogPlacement> infoDialogs;

protected:
    std::shared_ptr<DialogHandle> ShowDialogCore(DialogRequest) override { return nullptr; }
    HandlePtr<DialogView> ShowInfoDialogCore(DialogPlacement placement,
                                             std::function<void(DialogView&)> doBeforeOpen) override {
        // The callback is checked for presence but not run, as there is no view here to give it.
        EXPECT_TRUE(doBeforeOpen);
        infoDialogs.push_back(placement);
        // The debugger has to cope with getting no handle back.
        return nullptr;
    }
};

TEST(DialogServiceDebuggerTest, ShowsAnInformationDialogWithTheDefaultPlacement) {
    Engine engine;
    auto& debugger = GameObject::Create("debugger").AddComponent<DialogServiceDebugger>();
    // Called before Init, so there is no service yet and the click must pass without effect.
    debugger.ShowInfoDialog();

    auto service = std::make_shared<RecordingDialogService>();
    debugger.AServiceMonoDebugger::Init(service);
    debugger.Title = "Title";
    debugger.Description = "Text";
    debugger.ShowInfoDialog();
    ASSERT_EQ(service->infoDialogs.size(), 1u);
    EXPECT_FALSE(service->infoDialogs[0].IsOverlay);
    EXPECT_FALSE(service->infoDialogs[0].IsQueued);
    EXPECT_EQ(service->infoDialogs[0].Priority, 0);
}

} // namespace
