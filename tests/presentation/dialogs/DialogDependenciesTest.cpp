/*
 * Checks when a dialog's extra dependencies load, and how the dialog ends when that load succeeds,
 * fails or is cancelled. The tests pass a scripted loader to ShowDialog, step frames while the
 * load is pending, then set its outcome and step again to let the dialog react. The recorded count
 * changes, the log and the catalogue's reference count then show whether the dialog left anything
 * behind. The cases of a test share one fixture, so each case resets the script before it starts.
 */
#include "platform/core/Console.h"
#include "tests/presentation/dialogs/DialogTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Quillmoor::Fablegrove::Dialogs;
using Quillmoor::Fablegrove::Testing::DialogTest;
using Quillmoor::Fablegrove::Testing::NoteData;
using Quillmoor::Fablegrove::Testing::NoteDialogView;
using Outcome = Quillmoor::Fablegrove::Testing::ScriptedDependencies::Outcome;

// A dialog with extra dependencies: the template and the dependencies come from `NoteDialog`'s catalogue
// entry or from a template in memory.
class DialogDependenciesTest : public DialogTest {
protected:
    IDialogService::HandlePtr<NoteDialogView> Show(DialogPlacement placement = {}, bool fromMemory = false) {
        // Left empty, the source makes the dialog use its registered catalogue entry.
        DialogSource<NoteDialogView> source;
        if (fromMemory) {
            // The source refers to the fixture's own view, which has to outlive the dialogs made
            // from it.
            source = std::cref(templateView);
        }
        return dialogs->ShowDialog<NoteDialogView>(NoteData{"with dependencies"}, placement, source, {},
                                                   dependencies.Loader());
    }
    int Loads() const { return Platform::Assets::Addressables::Catalogue().ReferenceCount("NoteDialog"); }

    Quillmoor::Fablegrove::Testing::ScriptedDependencies dependencies;
    // Owns the template and must stay declared above templateView, whose initialiser adds the
    // component to this object.
    std::shared_ptr<Platform::Engine::GameObject> templateObject =
        Platform::Engine::GameObject::CreateDetached("NoteInMemory");
    const NoteDialogView& templateView = templateObject->AddComponent<NoteDialogView>();
};

} // namespace

TEST_F(DialogDependenciesTest, TheViewIsMadeOnlyOnceTheTemplateAndTheDependenciesHaveLoaded) {
    struct Case {
        const char* name;
        bool fromMemory;
        bool queuedBehindAnOpenDialog;
    };
    const std::vector<Case> cases = {
        {"loaded template", false, false},
        {"template in memory", true, false},
        {"queued behind an open dialog", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the call count back to 0 and the outcome back to pending; otherwise the previous
        // case's Loaded would let this dialog open at once.
        dependencies = {};
        std::shared_ptr<IDialogHandleT<NoteDialogView>> blocker;
        if (c.queuedBehindAnOpenDialog) {
            blocker = dialogs->ShowDialog<NoteDialogView>();
            StepFrames(3);
        }
        auto handle = Show({.IsQueued = c.queuedBehindAnOpenDialog}, c.fromMemory);
        if (blocker) {
            // A waiting dialog loads its template early, its dependencies only when its turn comes.
            StepFrames(3);
            EXPECT_EQ(dependencies.calls, 0);
            // One load belongs to the open blocker and one to the waiting dialog, since each holds
            // its own reference to the template.
            EXPECT_EQ(Loads(), 2);
            blocker->Instance()->Close();
            Step();
        }
        // The dependencies start with the template still loading.
        EXPECT_EQ(dependencies.calls, 1);
        // Two frames are enough to open once the dependencies are ready, so after five the missing
        // view can only be waiting for them.
        StepFrames(5);
        EXPECT_EQ(handle->Instance(), nullptr);
        // The dialog already counts as active while it loads, before it has a view.
        EXPECT_EQ(Count(), 1);

        dependencies.outcome = Outcome::Loaded;
        StepFrames(2);
        ASSERT_NE(handle->Instance(), nullptr);
        EXPECT_EQ(handle->Instance()->DialogData().Text, "with dependencies");
        EXPECT_EQ(dependencies.calls, 1);
        EXPECT_FALSE(dependencies.token.IsCancellationRequested());

        handle->Instance()->Close();
        StepFrames(2);
        EXPECT_EQ(Count(), 0);
        // Holds for the template in memory too, which takes no catalogue reference at all.
        EXPECT_EQ(Loads(), 0);
    }
}

TEST_F(DialogDependenciesTest, FailingDependenciesAreLoggedAndTheDialogIsDisposedUnseen) {
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    // An empty fail function selects the loader that throws; the other case fails a load that is
    // already under way.
    const std::vector<Case> cases = {
        {"the loader throws", nullptr},
        {"the load fails after the template has loaded", [this] { dependencies.outcome = Outcome::Failed; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        counts.clear();
        log.Clear();
        dependencies = {};
        IDialogService::HandlePtr<NoteDialogView> handle;
        if (c.fail) {
            handle = Show();
            StepFrames(3);
            c.fail();
        } else {
            // This lambda is no coroutine, so the exception leaves the loader call itself and not
            // a returned task. Both ways of failing must end the same.
            handle = dialogs->ShowDialog<NoteDialogView>(
                NoteData{}, {}, {}, {}, [](Platform::Tasks::CancellationToken) -> Platform::Tasks::Task<> {
                    throw Platform::Core::InvalidOperationException("dependencies broke");
                });
        }
        auto disposed = handle->WaitForDisposeAsync();
        StepFrames(3);
        EXPECT_TRUE(disposed.IsCompleted());
        EXPECT_EQ(handle->Instance(), nullptr);
        // Searches the whole scene, because a view could exist without the handle pointing to it.
        EXPECT_EQ(Platform::Engine::FindObjectOfType<NoteDialogView>(), nullptr);
        EXPECT_EQ(counts, (std::vector<std::string>{"0->1", "1->0"}));
        // Exactly one error, so the failure is neither swallowed nor reported twice on its way
        // out.
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error, "dependencies broke"), 1u);
        EXPECT_EQ(Loads(), 0);
    }
}

TEST_F(DialogDependenciesTest, ACancelledLoadEndsTheDialogWithoutAnError) {
    struct Case {
        const char* name;
        bool disposeTheService;
    };
    for (const auto& c : {Case{"the loader gives up", false}, Case{"the dialog service goes", true}}) {
        SCOPED_TRACE(c.name);
        counts.clear();
        log.Clear();
        dependencies = {};
        auto handle = Show();
        // Taken while the load is pending, so the test sees this wait end through the
        // cancellation.
        auto disposed = handle->WaitForDisposeAsync();
        StepFrames(3);
        if (c.disposeTheService) {
            service->Dispose();
            // Disposing the service cancels the loader's token within the call, before another
            // frame runs.
            EXPECT_TRUE(dependencies.token.IsCancellationRequested());
        } else {
            dependencies.outcome = Outcome::Canceled;
        }
        StepFrames(2);
        EXPECT_TRUE(disposed.IsCompleted());
        EXPECT_EQ(handle->Instance(), nullptr);
        // A cancelled dialog leaves the count once, just as a failed one does; the difference is
        // that nothing is logged as an error.
        EXPECT_EQ(counts, (std::vector<std::string>{"0->1", "1->0"}));
        EXPECT_EQ(log.Count(Platform::Core::ConsoleLevel::Error), 0u);
        EXPECT_EQ(Loads(), 0);
    }
}
