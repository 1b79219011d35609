/*
 * Takes a numbered-action dialog through opening, acting and closing, and checks what happens in
 * which order. The audio fake, the animation part and the tests' callbacks all write to the
 * fixture's one journal, so a single list shows the order across them. A test shows the dialog
 * through the service, steps until it has started, sets its callbacks and then closes it or
 * performs an action. Waits on the handle are taken before the close, to show that it also reaches
 * those who hold only the handle.
 */
#include "platform/audio/AudioClip.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/ADialogAnimationView.h"
#include "presentation/dialogs/GenericDialogView.h"
#include "tests/presentation/dialogs/DialogTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Dialogs;
using Platform::Core::InvalidOperationException;
using Platform::Engine::GameObject;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;
using Platform::Tasks::TaskCompletionSource;
using Quillmoor::Fablegrove::Testing::DialogTest;

// An animation part that writes when each animation starts; it ends at once.
class JournalAnimationView final : public Platform::Engine::ComponentT<JournalAnimationView, ADialogAnimationView> {
public:
    // Points to the fixture's journal, set by the template's factory. With null the animations
    // still complete but leave no entry.
    std::vector<std::string>* journal = nullptr;

    Task<> PlayOpenAnimation(CancellationToken) override { return Note("open-animation"); }
    Task<> PlayCloseAnimation(CancellationToken) override { return Note("close-animation"); }

private:
    // The entry is written during the call and the task returned is already complete, so the
    // dialog goes on without waiting for a frame. This lets the tests compare the whole close
    // sequence right after Close returns.
    Task<> Note(const char* what) {
        if (journal) {
            journal->push_back(what);
        }
        return Platform::Tasks::CompletedTask();
    }
};

// "Generic": a numbered-action dialog with an open and a close sound and one animation part writing to the
// journal; "Quiet": the same without sounds.
class DialogViewTest : public DialogTest {
protected:
    DialogViewTest() {
        for (const bool withSounds : {true, false}) {
            const std::string name = withSounds ? "Generic" : "Quiet";
            // The name and flag are captured by value, since the factory runs after this loop has
            // ended. For "Generic" the address is "GenericDialog".
            Platform::Engine::Templates::Register(name, [this, name, withSounds] {
                auto root = GameObject::CreateDetached(name);
                root->AddComponent<Platform::Engine::CanvasGroup>();
                root->AddComponent<JournalAnimationView>().journal = &journal;
                auto& view = root->AddComponent<GenericDialogView>();
                if (withSounds) {
                    // The clip names are what the recordings show: "open" in the list of
                    // one-shots, "sound:open" in the journal.
                    view.SfxOpen = Platform::Audio::AudioClip::CreateSilent("open", 0.1);
                    view.SfxClose = Platform::Audio::AudioClip::CreateSilent("close", 0.1);
                }
                return root;
            });
            Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate(name + "Dialog", name);
        }
    }

    // Shown and started: its open sequence has run.
    IDialogService::HandlePtr<GenericDialogView> ShowOpen(const std::string& address = "GenericDialog") {
        auto handle = dialogs->ShowDialog<GenericDialogView>({}, address);
        // One frame creates the instance and two more get it started. Callers still check the
        // instance for null before using it.
        StepFrames(3);
        return handle;
    }
};

// With animations that end at once, the whole close happens inside the Close call, so the journal
// is compared without stepping a frame.
TEST_F(DialogViewTest, TheCloseSoundComesAfterTheCloseHandlersAndBeforeTheCloseAnimation) {
    auto handle = ShowOpen();
    ASSERT_NE(handle->Instance(), nullptr);
    auto& view = *handle->Instance();
    EXPECT_TRUE(view.IsInputActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"sound:open", "open-animation"}));

    // Drops the two entries of the opening, so that the list below holds the close alone.
    journal.clear();
    auto closeStart = handle->WaitForCloseAnimationStartAsync();
    view.Closed = [&] { journal.push_back("closed"); };
    view.DoBeforeCloseAnimation
        .Subscribe([&] {
            // The handle subscribed to this event before the test did, so its wait has already
            // ended when this handler runs. The journal text records which of the two came first.
            journal.push_back(closeStart.IsCompleted() ? "before-close-animation, wait ended"
                                                       : "before-close-animation");
        })
        .Detach();
    view.CloseAnimationFinished.Subscribe([&] { journal.push_back("finished"); }).Detach();
    view.Close();
    EXPECT_EQ(journal, (std::vector<std::string>{"closed", "before-close-animation, wait ended", "sound:close",
                                                 "close-animation", "finished"}));
}

// The second case closes the dialog between its creation and its start. It then plays nothing at
// all, not even the close clip, although its template has both.
TEST_F(DialogViewTest, OnlyADialogThatOpenedSoundsAndOnlyWithItsTemplatesClips) {
    struct Case {
        const char* name;
        const char* address;
        bool closeBeforeStart;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        {"opened and closed", "GenericDialog", false, {"open", "close"}},
        {"closed before it started", "GenericDialog", true, {}},
        {"a template without clips", "QuietDialog", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The audio fake is shared by all cases, so each one starts with an empty list.
        audio->oneShots.clear();
        auto handle = dialogs->ShowDialog<GenericDialogView>({}, std::string(c.address));
        auto disposed = handle->WaitForDisposeAsync();
        Step(); // instantiated, not yet started
        ASSERT_NE(handle->Instance(), nullptr);
        // Two more frames bring the view to its start; the case that closes early skips them.
        if (!c.closeBeforeStart) {
            StepFrames(2);
            ASSERT_TRUE(handle->Instance()->IsStarted());
        }
        handle->Instance()->Close();
        StepFrames(2);
        // The handle must be disposed in every case, also when the dialog was closed before it
        // started, or its waiters would hang.
        EXPECT_TRUE(disposed.IsCompleted());
        EXPECT_EQ(audio->oneShots, c.sounds);
    }
}

// Each case arms one failing callback on an open dialog and lists the journal entries that must
// still appear. A failing event handler costs nothing but itself, while a failing owner's callback
// cuts out the middle of the close.
TEST_F(DialogViewTest, AFailingCloseHandlerIsLoggedAndTheRestOfTheCloseStillRuns) {
    const auto fail = [] { throw InvalidOperationException("handler broke"); };
    struct Case {
        const char* name;
        std::function<void(GenericDialogView&)> arm;
        // The expected entries. The lambdas in the cases below write to the fixture's `journal`,
        // not to this field.
        std::vector<std::string> journal;
    };
    // The handles' and the service's own handlers come first; these are added after them.
    const std::vector<Case> cases = {
        {"a failing handler before the close animation",
         [&](GenericDialogView& view) {
             // The failing handler is subscribed first, so the entry of the second one proves that
             // the exception did not stop the remaining handlers.
             view.DoBeforeCloseAnimation.Subscribe(fail).Detach();
             view.DoBeforeCloseAnimation.Subscribe([&] { journal.push_back("before-close-animation"); }).Detach();
         },
         {"before-close-animation", "sound:close", "close-animation"}},
        {"a failing handler of the finished close",
         [&](GenericDialogView& view) {
             view.CloseAnimationFinished.Subscribe(fail).Detach();
             view.CloseAnimationFinished.Subscribe([&] { journal.push_back("finished"); }).Detach();
         },
         {"sound:close", "close-animation", "finished"}},
        // The close handlers, sound and animation are skipped; the end is still reported.
        {"a failing owner's close callback",
         [&](GenericDialogView& view) {
             view.Closed = fail;
             // Subscribed so that it would leave an entry if it ran; the expected list has none.
             view.DoBeforeCloseAnimation.Subscribe([&] { journal.push_back("before-close-animation"); }).Detach();
             view.CloseAnimationFinished.Subscribe([&] { journal.push_back("finished"); }).Detach();
         },
         {"finished"}},
        {"a failed asynchronous close callback",
         [&](GenericDialogView& view) {
             // This failure arrives in the returned task instead of as a thrown exception, and has
             // the same effect as the case above.
             view.ClosedAsync = [] {
                 return Task<>::FromException(std::make_exception_ptr(InvalidOperationException("handler broke")));
             };
             view.CloseAnimationFinished.Subscribe([&] { journal.push_back("finished"); }).Detach();
         },
         {"finished"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = ShowOpen();
        ASSERT_NE(handle->Instance(), nullptr);
        auto closeStart = handle->WaitForCloseAnimationStartAsync();
        auto disposed = handle->WaitForDisposeAsync();
        c.arm(*handle->Instance());
        // Cleared after the opening, whose sound and animation would otherwise come first in each
        // list. The log is cleared too, so that the count below belongs to this case.
        journal.clear();
        log.Clear();

        handle->Instance()->Close();
        EXPECT_EQ(journal, c.journal);
        // Exactly one entry: the exception is neither lost nor reported again further up.
        EXPECT_EQ(log.Count("handler broke"), 1u);
        Step();
        // The wait for the close animation ends even in the cases where no animation was played,
        // so nobody is left waiting for it.
        EXPECT_TRUE(closeStart.IsCompleted());
        EXPECT_TRUE(disposed.IsCompleted());
        EXPECT_EQ(Count(), 0);
    }
}

// The first three flags of a case set up the dialog, the last two are what must follow. Failures
// never keep a dialog open: only its own setting decides whether it closes, and a dialog that
// stays gets its input back.
TEST_F(DialogViewTest, AnActionIsReportedThenTheDialogClosesOrUnlocksAsConfigured) {
    struct Case {
        const char* name;
        bool closeOnAction;
        bool actionThrows;
        bool asyncActionFails;
        bool closes;
        bool logged;
    };
    const std::vector<Case> cases = {
        {"closes after the action", true, false, false, true, false},
        {"told to stay open", false, false, false, false, false},
        {"a failing action still closes", true, true, false, true, true},
        {"a failed asynchronous action still closes", true, false, true, true, true},
        {"a failing action of a dialog told to stay open unlocks it", false, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto handle = ShowOpen();
        ASSERT_NE(handle->Instance(), nullptr);
        auto& view = *handle->Instance();
        auto disposed = handle->WaitForDisposeAsync();
        // The callbacks hold these lists by reference. That works because the dialog is closed
        // before the iteration ends, on either path.
        std::vector<std::int32_t> actions;
        std::vector<std::int32_t> asyncActions;
        view.CloseOnActionPerformed = c.closeOnAction;
        view.ActionPerformed = [&, throws = c.actionThrows](std::int32_t id) {
            // The id is noted before the throw, so a failing action counts as called too.
            actions.push_back(id);
            if (throws) {
                throw InvalidOperationException("action broke");
            }
        };
        view.ActionPerformedAsync = [&, fails = c.asyncActionFails](std::int32_t id) {
            asyncActions.push_back(id);
            return fails ? Task<>::FromException(std::make_exception_ptr(InvalidOperationException("action broke")))
                         : Platform::Tasks::CompletedTask();
        };

        // In the third case, for example, the action notes 3 and throws, the asynchronous one is
        // not called, one error is logged, and the dialog is gone a frame later.
        view.PerformAction(3);
        EXPECT_EQ(actions, (std::vector<std::int32_t>{3}));
        // A failing first callback leaves the second one out.
        EXPECT_EQ(asyncActions, c.actionThrows ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{3});
        EXPECT_EQ(log.Count("action broke"), c.logged ? 1u : 0u);
        if (c.closes) {
            Step();
            EXPECT_TRUE(disposed.IsCompleted());
            continue;
        }
        // Input is back as soon as PerformAction returns, with no frame in between.
        EXPECT_TRUE(view.IsInputActive());
        // Gives a late close two frames to show itself.
        StepFrames(2);
        EXPECT_FALSE(disposed.IsCompleted());
        // Closing resets the dialog for its next use.
        view.Close();
        // The cases that get here had set this to false, so true means that the close restored it.
        EXPECT_TRUE(view.CloseOnActionPerformed);
        EXPECT_FALSE(view.ActionPerformed);
        EXPECT_FALSE(view.ActionPerformedAsync);
        Step();
        EXPECT_TRUE(disposed.IsCompleted());
    }
}

// The action's task is held open by the test. It ends either with the dialog still there, which
// then closes, or after the dialog has been destroyed.
TEST_F(DialogViewTest, InputStaysLockedWhileAnAsynchronousActionRuns) {
    for (const bool destroyMeanwhile : {false, true}) {
        SCOPED_TRACE(destroyMeanwhile ? "destroyed meanwhile" : "completes");
        auto handle = ShowOpen();
        ASSERT_NE(handle->Instance(), nullptr);
        auto& view = *handle->Instance();
        auto disposed = handle->WaitForDisposeAsync();
        TaskCompletionSource<> action;
        view.ActionPerformedAsync = [&](std::int32_t) { return action.Task(); };

        view.PerformAction();
        // Several frames pass to show that the lock lasts as long as the task, not just for the
        // frame of the call.
        StepFrames(3);
        EXPECT_FALSE(view.IsInputActive());
        EXPECT_FALSE(disposed.IsCompleted());
        if (destroyMeanwhile) {
            // Destroying the object disposes the handle although the action is still pending. The
            // `view` reference must not be used after this.
            Platform::Engine::Destroy(view.GetGameObject());
            Step();
            EXPECT_TRUE(disposed.IsCompleted());
            action.TrySetResult(); // nothing is left to close
            Step();
        } else {
            // The dialog was not told to stay open, so the end of the action closes it.
            action.TrySetResult();
            Step();
            EXPECT_TRUE(disposed.IsCompleted());
        }
        EXPECT_EQ(Count(), 0);
    }
}

} // namespace
