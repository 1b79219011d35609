/*
 * Drives the dialog service through its public interface and checks how requests are queued,
 * opened, closed and disposed. ShowDialog returns at once; loading, instantiating and starting the
 * view happen over the following frames, so the tests step frames before they look at a handle's
 * instance. The recorded count changes are the main evidence, as they show passing states that the
 * current count hides. Closing is also split: Close acts at once on input and callbacks, while
 * disposal, the lower count and the next queued dialog follow in a later frame.
 */
#include "platform/core/Console.h"
#include "platform/core/Exceptions.h"
#include "tests/presentation/dialogs/DialogTestSupport.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

using namespace Quillmoor::Fablegrove::Dialogs;
using Quillmoor::Fablegrove::Testing::DialogTest;
using Quillmoor::Fablegrove::Testing::NoteData;
using Quillmoor::Fablegrove::Testing::NoteDialogView;
using Quillmoor::Fablegrove::Testing::StrayDialogView;

// Position i in priorities is the i-th request, and order lists those positions from the first to
// open to the last. Priorities 0, 3, 1, 3, 2 give 1, 3, 4, 2, 0: both threes, then 2, 1 and 0.
TEST(DialogQueueOrder, FollowsTheSortAfterEveryAppend) {
    struct Case {
        std::vector<std::int32_t> priorities;
        std::vector<std::size_t> order;
    };
    // Equal priorities often keep their request order but are not guaranteed to, as the third row
    // shows. The INT_MIN and INT_MAX rows rule out comparing by subtraction, which would overflow.
    const std::vector<Case> cases = {
        {{0, 5}, {1, 0}},
        {{5, 5}, {0, 1}},
        {{0, 0, 1}, {2, 1, 0}}, // the two older entries trade places
        {{1, 0, 2}, {2, 0, 1}},
        {{0, 0, 0, 0}, {0, 1, 2, 3}},
        {{0, 3, 1, 3, 2}, {1, 3, 4, 2, 0}},
        {{INT_MIN, INT_MAX}, {1, 0}},
        {{INT_MAX, INT_MIN, 0}, {0, 2, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialogService::SortedOrder(c.priorities), c.order) << ::testing::PrintToString(c.priorities);
    }
}

TEST_F(DialogTest, QueuedRequestWhileNothingIsOpenCountsWithinTheRequest) {
    auto handle = dialogs->ShowDialog<NoteDialogView>({.IsQueued = true});
    ASSERT_NE(handle, nullptr);
    // The count rises inside ShowDialog, before any frame: with nothing open, a queued request
    // starts opening straight away.
    EXPECT_EQ(counts, (std::vector<std::string>{"0->1"}));
    EXPECT_TRUE(log.Contains("Active dialogs: 0->1"));
    Step();
    Step();
    ASSERT_NE(handle->Instance(), nullptr);
    EXPECT_EQ(handle->Instance()->GetTransform().Parent(), topRoot);
}

TEST_F(DialogTest, QueuedDialogWaitsUntilEveryOpenDialogIsDisposed) {
    auto first = dialogs->ShowDialog<NoteDialogView>();
    auto second = dialogs->ShowDialog<NoteDialogView>();
    auto queued = dialogs->ShowDialog<NoteDialogView>({.IsQueued = true});
    StepFrames(3);
    // Three dialogs were requested, but the waiting one does not count as active.
    EXPECT_EQ(Count(), 2);
    ASSERT_NE(first->Instance(), nullptr);
    ASSERT_NE(second->Instance(), nullptr);
    EXPECT_EQ(queued->Instance(), nullptr);

    first->Instance()->Close();
    StepFrames(3);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(queued->Instance(), nullptr);

    second->Instance()->Close();
    // Close alone does not lower the count; the dialog stays counted until it is disposed.
    EXPECT_EQ(Count(), 2 - 1);
    Step(); // the closed dialog is disposed, and the queued one starts opening (its template is loaded)
    EXPECT_EQ(Count(), 1);
    EXPECT_NE(queued->Instance(), nullptr);
    // The count reads 1 before and after that step, for two different dialogs. Only the recorded
    // changes show that it passed through 0, so the two were never counted together.
    EXPECT_EQ(counts, (std::vector<std::string>{"0->1", "1->2", "2->1", "1->0", "0->1"}));
}

// The service itself has to keep the open and the waiting dialog alive, since nobody else holds
// them.
TEST_F(DialogTest, ACallerMayDropItsHandlesAndTheDialogsStillCloseInTurn) {
    (void)dialogs->ShowDialog<NoteDialogView>();
    (void)dialogs->ShowDialog<NoteDialogView>({.IsQueued = true});
    StepFrames(3);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(service->QueuedCount(), 1u);

    // Without a handle the view can only be reached through the engine.
    auto* open = Platform::Engine::FindObjectOfType<NoteDialogView>();
    ASSERT_NE(open, nullptr);
    open->Close();
    StepFrames(3);
    EXPECT_EQ(service->QueuedCount(), 0u);
    EXPECT_EQ(Count(), 1);

    // The first view has been destroyed by now, so the search finds the dialog that was waiting.
    auto* next = Platform::Engine::FindObjectOfType<NoteDialogView>();
    ASSERT_NE(next, nullptr);
    next->Close();
    StepFrames(3);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Platform::Engine::FindObjectOfType<NoteDialogView>(), nullptr);
}

TEST_F(DialogTest, HigherPriorityQueuedDialogOpensFirst) {
    auto blocker = dialogs->ShowDialog<NoteDialogView>();
    std::vector<std::string> opened;
    // Requested first but with the lower priority, so request order alone would open the wrong
    // dialog.
    auto low = dialogs->ShowDialog<NoteDialogView>(NoteData{"low"}, {.IsQueued = true, .Priority = 1});
    auto high = dialogs->ShowDialog<NoteDialogView>(NoteData{"high"}, {.IsQueued = true, .Priority = 7});
    StepFrames(2);
    blocker->Instance()->Close();
    StepFrames(2);
    ASSERT_NE(high->Instance(), nullptr);
    EXPECT_EQ(high->Instance()->DialogData().Text, "high");
    EXPECT_EQ(low->Instance(), nullptr);
    high->Instance()->Close();
    StepFrames(2);
    ASSERT_NE(low->Instance(), nullptr);
    EXPECT_EQ(low->Instance()->DialogData().Text, "low");
}

TEST_F(DialogTest, OpenAndCloseSequenceEndsTheWaitsInOrder) {
    std::vector<std::string> events;
    // The preparation runs once the view has its data and before it opens, which makes it the
    // place to attach callbacks such as Closed.
    auto handle = dialogs->ShowDialog<NoteDialogView>(NoteData{"kept"}, {}, {}, [&](NoteDialogView& view) {
        events.push_back("prepared:" + view.DialogData().Text);
        view.Closed = [&] { events.push_back("closed"); };
    });
    auto closeStart = handle->WaitForCloseAnimationStartAsync();
    // The selector turns the view into the wait's result when the dialog ends. It receives a
    // pointer and so allows for null, but the result "kept" below shows that it still got the
    // view.
    auto disposed = handle->WaitForDisposeAsync<std::string>(
        [](NoteDialogView* view) { return view ? view->DialogData().Text : std::string("gone"); });
    EXPECT_EQ(handle->WaitForCloseAnimationStartAsync().State(), closeStart.State());
    StepFrames(2);
    ASSERT_NE(handle->Instance(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared:kept"}));
    Step(); // started: the open sequence unlocks input
    EXPECT_TRUE(handle->Instance()->IsInputActive());

    // Within this call input is locked, the close animation wait ends and Closed fires. Disposal
    // is left for the next frame, so the view is still there for code that reacts to these.
    handle->Instance()->Close();
    EXPECT_FALSE(handle->Instance()->IsInputActive());
    EXPECT_TRUE(closeStart.IsCompleted());
    EXPECT_FALSE(disposed.IsCompleted());
    EXPECT_EQ(events, (std::vector<std::string>{"prepared:kept", "closed"}));
    Step();
    ASSERT_TRUE(disposed.IsCompleted());
    EXPECT_EQ(disposed.Result(), "kept");
    EXPECT_EQ(handle->Instance(), nullptr);
    EXPECT_EQ(Count(), 0);
    // Asked after the end: nothing would ever complete it otherwise.
    EXPECT_TRUE(handle->WaitForDisposeAsync().IsCompleted());
    EXPECT_TRUE(handle->WaitForCloseAnimationStartAsync().IsCompleted());
}

TEST_F(DialogTest, UnregisteredViewIsRefusedWithItsFullName) {
    auto handle = dialogs->ShowDialog<StrayDialogView>();
    // A missing registration is refused up front: no handle and no change of the count. A bad
    // address behaves differently, giving a handle that ends after a failed opening.
    EXPECT_EQ(handle, nullptr);
    EXPECT_TRUE(log.Contains("Failed to find binding for dialog: Quillmoor::Fablegrove::Testing::StrayDialogView"));
    EXPECT_TRUE(counts.empty());
}

TEST_F(DialogTest, ASceneFacadeSeesItsOwnAndTheProjectsRegistrationsAndTheProjectSeesOnlyItsOwn) {
    Platform::Engine::Templates::Register("Stray", [] {
        auto root = Platform::Engine::GameObject::CreateDetached("Stray");
        root->AddComponent<StrayDialogView>();
        return root;
    });
    // The catalogue now knows this address for everyone, so the project's refusal below comes from
    // the missing registration and not from a missing template.
    Platform::Assets::Addressables::Catalogue().RegisterEngineTemplate("StrayDialog", "Stray");
    // The scene container has the project's as its parent, which is how the scene facade finds the
    // registration of NoteDialogView.
    Platform::Di::DiContainer scene(&container);
    ContainerExtensions::BindDialogAddress<StrayDialogView>(scene, "StrayDialog");
    scene.ResolveRoots();
    scene.Initialize();

    auto sceneDialogs = scene.Resolve<IDialogService>();
    auto stray = sceneDialogs->ShowDialog<StrayDialogView>();
    auto note = sceneDialogs->ShowDialog<NoteDialogView>(NoteData{"from the project"});
    ASSERT_NE(stray, nullptr);
    ASSERT_NE(note, nullptr);
    StepFrames(2);
    EXPECT_NE(stray->Instance(), nullptr);
    EXPECT_NE(note->Instance(), nullptr);
    // Both dialogs are counted by the one project service, although they were shown through the
    // scene's facade.
    EXPECT_EQ(Count(), 2);

    // Asked while the scene's own dialog of this type is open, so a registration leaking up to the
    // project would show here.
    EXPECT_EQ(dialogs->ShowDialog<StrayDialogView>(), nullptr);
    EXPECT_TRUE(log.Contains("Failed to find binding for dialog: Quillmoor::Fablegrove::Testing::StrayDialogView"));
    stray->Instance()->Close();
    note->Instance()->Close();
    StepFrames(3);
    EXPECT_EQ(Count(), 0);
    scene.Dispose();
}

TEST_F(DialogTest, FailedOpeningsLeaveTheCountOnceAndDoNotStallTheQueue) {
    struct Case {
        const char* name;
        bool failInPreparation;
    };
    for (const auto& c : {Case{"unknown address", false}, Case{"failing preparation", true}}) {
        SCOPED_TRACE(c.name);
        counts.clear();
        std::shared_ptr<IDialogHandleT<NoteDialogView>> failing;
        if (c.failInPreparation) {
            failing = dialogs->ShowDialog<NoteDialogView>(
                {}, {}, [](NoteDialogView&) { throw Platform::Core::InvalidOperationException("broken"); });
        } else {
            failing = dialogs->ShowDialog<NoteDialogView>({}, "Missing");
        }
        // Waits behind the failing dialog, which counts as active until its failure has been dealt
        // with.
        auto queued = dialogs->ShowDialog<NoteDialogView>({.IsQueued = true});
        auto disposed = failing->WaitForDisposeAsync();
        StepFrames(4);
        EXPECT_TRUE(disposed.IsCompleted());
        // The failing dialog leaves the count exactly once; a second decrement would show as an
        // extra entry, and a missed one would keep the queued dialog waiting.
        EXPECT_EQ(counts, (std::vector<std::string>{"0->1", "1->0", "0->1"}));
        ASSERT_NE(queued->Instance(), nullptr);
        queued->Instance()->Close();
        StepFrames(3);
        EXPECT_EQ(Count(), 0);
    }
}

TEST_F(DialogTest, WhenTheHeadOfTheQueueFailsToOpenTheDialogBehindItStillOpens) {
    using Handle = std::shared_ptr<IDialogHandleT<NoteDialogView>>;
    // Priority 5 puts the failing requests ahead of the dialog behind them, which has the default
    // 0.
    const DialogPlacement ahead{.IsQueued = true, .Priority = 5};
    struct Case {
        const char* name;
        // Makes the request when called and not when the table is built, because it has to be
        // queued behind a blocker that is already open.
        std::function<Handle()> showFailing;
        int failing;
    };
    const std::vector<Case> cases = {
        {"unknown address", [&] { return dialogs->ShowDialog<NoteDialogView>(ahead, "Missing"); }, 1},
        {"no source", [&] { return dialogs->ShowDialog<NoteDialogView>(ahead, std::string()); }, 1},
        {"failing preparation",
         [&] {
             return dialogs->ShowDialog<NoteDialogView>(
                 ahead, {}, [](NoteDialogView&) { throw Platform::Core::InvalidOperationException("broken"); });
         },
         1},
        {"failing dependencies",
         [&] {
             return dialogs->ShowDialog<NoteDialogView>(ahead, {}, {}, [](Platform::Tasks::CancellationToken) {
                 return Platform::Tasks::Task<>::FromException(
                     std::make_exception_ptr(Platform::Core::InvalidOperationException("broken")));
             });
         },
         1},
        {"two failing heads", [&] { return dialogs->ShowDialog<NoteDialogView>(ahead, "Missing"); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        counts.clear();
        log.Clear();
        auto blocker = dialogs->ShowDialog<NoteDialogView>();
        std::vector<Platform::Tasks::Task<>> failedDisposals;
        for (int i = 0; i < c.failing; ++i) {
            failedDisposals.push_back(c.showFailing()->WaitForDisposeAsync());
        }
        auto behind = dialogs->ShowDialog<NoteDialogView>(NoteData{"behind"}, {.IsQueued = true});
        StepFrames(3);
        ASSERT_NE(blocker->Instance(), nullptr);
        // The failing requests keep their places while the blocker is open, even one whose address
        // cannot be loaded. Two failing heads and the dialog behind them make 3.
        EXPECT_EQ(service->QueuedCount(), static_cast<std::size_t>(c.failing) + 1);

        blocker->Instance()->Close();
        StepFrames(4);
        for (const auto& disposed : failedDisposals) {
            EXPECT_TRUE(disposed.IsCompleted());
        }
        ASSERT_NE(behind->Instance(), nullptr);
        EXPECT_EQ(behind->Instance()->DialogData().Text, "behind");
        EXPECT_EQ(service->QueuedCount(), 0u);
        // The blocker comes and goes first, then each failing head has a turn of its own, then the
        // last dialog opens. With two failing heads that is three pairs of 0->1 and 1->0, followed
        // by 0->1.
        std::vector<std::string> expected{"0->1", "1->0"};
        for (int i = 0; i < c.failing; ++i) {
            expected.insert(expected.end(), {"0->1", "1->0"});
        }
        expected.push_back("0->1");
        EXPECT_EQ(counts, expected);
        // A lower bound, as one failure may log more than one error.
        EXPECT_GE(log.Count(Platform::Core::ConsoleLevel::Error), static_cast<std::size_t>(c.failing));

        behind->Instance()->Close();
        StepFrames(3);
        EXPECT_EQ(Count(), 0);
    }
}

TEST_F(DialogTest, EachSourceOpensItsTemplateAndOnlyALoadedOneIsReleased) {
    // Held here for the whole test, because a dialog made from a template in memory does not own
    // that template.
    auto templateObject = Platform::Engine::GameObject::CreateDetached("NoteInMemory");
    const auto& templateView = templateObject->AddComponent<NoteDialogView>();
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    struct Case {
        const char* name;
        DialogSource<NoteDialogView> source;
        // Catalogue references expected while the dialog is open: 1 where the template is loaded
        // by address, 0 where the caller supplies it.
        int loads;
    };
    const std::vector<Case> cases = {
        {"registration", {}, 1},
        {"address", "NoteDialog", 1},
        {"asset reference", Platform::Assets::AssetReference("NoteDialog"), 1},
        {"template view", templateView, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = dialogs->ShowDialog<NoteDialogView>(NoteData{c.name}, {}, c.source);
        ASSERT_NE(handle, nullptr);
        StepFrames(2);
        ASSERT_NE(handle->Instance(), nullptr);
        // The dialog must be a copy; opening the template itself would let closing the dialog
        // destroy it.
        EXPECT_NE(handle->Instance(), &templateView);
        EXPECT_EQ(handle->Instance()->DialogData().Text, c.name);
        EXPECT_EQ(catalogue.ReferenceCount("NoteDialog"), c.loads);
        handle->Instance()->Close();
        StepFrames(2);
        EXPECT_EQ(catalogue.ReferenceCount("NoteDialog"), 0);
        EXPECT_EQ(Count(), 0);
    }
    // Closing the copy leaves the caller's template usable for the next dialog.
    EXPECT_FALSE(templateObject->IsDestroyed());
}

TEST_F(DialogTest, ASourceThatNamesNothingIsLoggedAndDisposedShownOrQueued) {
    struct Case {
        const char* name;
        DialogSource<NoteDialogView> source;
        DialogPlacement placement;
    };
    const std::vector<Case> cases = {
        {"empty address", std::string(), {}},
        {"reference without an address", Platform::Assets::AssetReference(), {}},
        {"queued empty address", std::string(), {.IsQueued = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        counts.clear();
        log.Clear();
        auto handle = dialogs->ShowDialog<NoteDialogView>(c.placement, c.source);
        // The view type is registered, so the request is accepted and the bad source surfaces
        // later, through the log and the handle's end.
        ASSERT_NE(handle, nullptr);
        auto disposed = handle->WaitForDisposeAsync();
        StepFrames(2);
        EXPECT_TRUE(disposed.IsCompleted());
        // Also true for the queued case, since nothing is open and its turn comes at once.
        EXPECT_EQ(counts, (std::vector<std::string>{"0->1", "1->0"}));
        EXPECT_TRUE(log.Contains("No template or valid asset source is set for the dialog"));
    }
}

TEST_F(DialogTest, ThePlacementChoosesTheParent) {
    auto& custom = Platform::Engine::GameObject::Create("Custom");
    struct Case {
        const char* name;
        DialogPlacement placement;
        Platform::Engine::Transform* parent;
    };
    // The last row sets both options to show that a custom parent wins over the overlay flag.
    const std::vector<Case> cases = {
        {"default", {}, topRoot},
        {"overlay", {.IsOverlay = true}, overlayRoot},
        {"custom parent over the overlay",
         {.IsOverlay = true, .CustomParent = &custom.GetTransform()},
         &custom.GetTransform()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto handle = dialogs->ShowDialog<NoteDialogView>(c.placement);
        StepFrames(2);
        ASSERT_NE(handle->Instance(), nullptr);
        EXPECT_EQ(handle->Instance()->GetTransform().Parent(), c.parent);
        handle->Instance()->Close();
        StepFrames(2);
    }
}

TEST_F(DialogTest, CloseBeforeTheStartStillClosesAndDisposes) {
    auto handle = dialogs->ShowDialog<NoteDialogView>();
    auto disposed = handle->WaitForDisposeAsync();
    Step(); // loaded and instantiated, not yet started
    ASSERT_NE(handle->Instance(), nullptr);
    ASSERT_FALSE(handle->Instance()->IsStarted());
    // The view exists but has not started, so the close request must survive until the dialog can
    // carry it out.
    handle->Instance()->Close();
    StepFrames(2);
    EXPECT_TRUE(disposed.IsCompleted());
    EXPECT_EQ(Count(), 0);
}

TEST_F(DialogTest, DialogUnderAnInactiveParentIsLoggedAndDisposed) {
    auto& hidden = Platform::Engine::GameObject::Create("Hidden");
    hidden.SetActive(false);
    auto handle = dialogs->ShowDialog<NoteDialogView>({.CustomParent = &hidden.GetTransform()});
    auto disposed = handle->WaitForDisposeAsync();
    // The dialog must not wait for good on a view that cannot become active; it would stay counted
    // and hold up the queue.
    StepFrames(2);
    EXPECT_TRUE(disposed.IsCompleted());
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(log.Contains("inactive parent"));
}

TEST_F(DialogTest, DestroyedViewEndsItsHandle) {
    auto handle = dialogs->ShowDialog<NoteDialogView>();
    StepFrames(2);
    auto disposed = handle->WaitForDisposeAsync();
    // Goes around Close altogether, as happens when something else destroys the object; the handle
    // and the count still have to notice.
    Platform::Engine::Destroy(handle->Instance()->GetGameObject());
    Step();
    EXPECT_TRUE(disposed.IsCompleted());
    EXPECT_EQ(Count(), 0);
}

TEST_F(DialogTest, DialogsFromOneTemplateHoldTheirOwnLoads) {
    auto& catalogue = Platform::Assets::Addressables::Catalogue();
    auto first = dialogs->ShowInfoDialog("a");
    auto second = dialogs->ShowInfoDialog("b");
    StepFrames(2);
    // Two dialogs from one template take two references, so closing the first must not unload the
    // template under the second.
    EXPECT_EQ(catalogue.ReferenceCount("InfoDialog"), 2);
    first->Instance()->Close();
    StepFrames(2);
    EXPECT_EQ(catalogue.ReferenceCount("InfoDialog"), 1);
    ASSERT_NE(second->Instance(), nullptr);
    second->Instance()->Close();
    StepFrames(2);
    EXPECT_EQ(catalogue.ReferenceCount("InfoDialog"), 0);
}

TEST_F(DialogTest, ErrorDialogFillsOnlyMissingTextsWithItsDefaults) {
    struct Case {
        std::optional<std::string> title, description, close;
        std::optional<std::string> shownTitle, shownDescription, shownClose;
        bool titleVisible;
    };
    // A missing text gets the error dialog's default, while an empty one keeps the template's
    // words. An empty title also hides its label, so the second row shows "Template description"
    // and "Close" with no title.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, "Sorry!", "Ops! Something went wrong...", "Retry", true},
        {"", "", "", "Title", "Template description", "Close", false},
        {"Oh", "Broken", "Ok", "Oh", "Broken", "Ok", true},
    };
    for (const auto& c : cases) {
        auto handle = dialogs->ShowErrorDialog(c.title, c.description, c.close);
        StepFrames(2);
        ASSERT_NE(handle->Instance(), nullptr);
        auto* texts = handle->Instance()->GetDialogTextView();
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(texts->Description(), c.shownDescription);
        EXPECT_EQ(texts->CloseButtonText(), c.shownClose);
        EXPECT_EQ(texts->TitleLabel->GetGameObject().ActiveSelf(), c.titleVisible);
        // The text of a hidden title does not matter, so it is compared only when the label is
        // shown.
        if (c.titleVisible) {
            EXPECT_EQ(texts->Title(), c.shownTitle);
        }
        EXPECT_EQ(handle->Instance()->GetTransform().Parent(), overlayRoot);
        handle->Instance()->Close();
        StepFrames(2);
    }
}

TEST_F(DialogTest, YesNoDialogKeepsTemplateWordsForEmptyTextsAndCallsItsActions) {
    int confirmed = 0;
    // The empty confirm text leaves the template's "Yes" in place. No cancel action is passed.
    auto handle = dialogs->ShowYesNoDialog("Sure?", "", "Never", [&] { ++confirmed; });
    StepFrames(2);
    ASSERT_NE(handle->Instance(), nullptr);
    auto& view = *handle->Instance();
    EXPECT_EQ(view.DescriptionLabel->Value, "Sure?");
    EXPECT_EQ(view.ConfirmLabel->Value, "Yes");
    EXPECT_EQ(view.CancelLabel->Value, "Never");
    view.OnButtonConfirmClick();
    // Cancelling without an action must do no harm, and it must not run the confirm action a
    // second time.
    view.OnButtonCancelClick();
    EXPECT_EQ(confirmed, 1);
}
