/*
 * Shows the active book's cover and plays the progress animation over it. A model change hands the
 * book's asset name to TemplateView::SetData, and OnTemplateInstantiated then finds the BookView
 * and fills it, so until that happens there is no cover and the code has to cope with null.
 * Progress arrives as a plain event that redraws the cover and as an awaited one that plays the
 * sphere, animator and light together. The tasks run in the panel's scope.
 */
#include "quests/books/BookPanelView.h"

#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/common/extensions/SceneObjectExtensions.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/WhenAll.h"
#include "quests/books/BookshelfDialogView.h"
#include "quests/books/ScreenLocations.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Books {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

void BookPanelView::Init(std::shared_ptr<IBookModel> bookModel, std::shared_ptr<IBookService> bookService,
                         std::shared_ptr<Dialogs::IDialogService> dialogService,
                         std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService) {
    _bookModel = std::move(bookModel);
    _bookService = std::move(bookService);
    _dialogService = std::move(dialogService);
    _screenLocationService = std::move(screenLocationService);
}

void BookPanelView::Start() {
    TemplateView::Start();
    _runtime.dataChanged = _bookModel->DataChanged.Subscribe([this] { UpdateState(); });
    // The bar jumps to the new progress at once; the animation follows when the service asks for it.
    _runtime.bookProgressed =
        _bookModel->BookProgressed.Subscribe([this](const std::shared_ptr<const IBook>& book) { UpdateState(book); });
    _runtime.bookProgressedAsync =
        _bookService->BookProgressedAsync.Subscribe([this](std::shared_ptr<const IBook> book, CancellationToken token) {
            return OnBookProgressedAsync(std::move(book), std::move(token));
        });
    // Data set before the subscriptions above raised no event here, so the first cover is asked
    // for by hand.
    UpdateState();
}

void BookPanelView::OnDestroy() {
    // The handlers capture this as a bare pointer, so they have to be gone before the panel is.
    _runtime.dataChanged.Dispose();
    _runtime.bookProgressed.Dispose();
    _runtime.bookProgressedAsync.Dispose();
    TemplateView::OnDestroy();
}

void BookPanelView::UpdateState() {
    // The cover shown so far goes with its template.
    _runtime.bookView = nullptr;
    const auto active = _bookModel->ActiveBook();
    // Without an active book the name is empty. The view is cleared before this call, so a cover
    // that OnTemplateInstantiated sets, even from within it, is not wiped afterwards.
    TemplateView::SetData(active ? active->BookAsset() : std::string());
}

void BookPanelView::OnTemplateInstantiated(Platform::Engine::GameObject& instance) {
    _runtime.bookView = instance.GetComponent<BookView>();
    UpdateState(_bookModel->ActiveBook());
}

void BookPanelView::UpdateState(const std::shared_ptr<const IBook>& book) {
    auto* cover = _runtime.bookView.Get();
    if (!cover) {
        return;
    }
    cover->SetData(book);
    // Assigned rather than added, so updating the same cover again replaces the handler.
    cover->BookClicked = [this] { OnBookClicked(); };
    if (_screenLocationService) {
        _screenLocationService->SetLocation(ScreenLocations::BookPanel, &cover->ProgressLocation());
    }
}

Task<> BookPanelView::OnBookProgressedAsync(std::shared_ptr<const IBook> /*book*/,
                                            CancellationToken cancellationToken) {
    // The book is not needed: BookProgressed has its own handler for the bar, and the animation
    // plays on whichever cover is shown.
    return Scope().Start(&BookPanelView::ProgressedAsync, this, std::move(cancellationToken));
}

Task<> BookPanelView::ProgressedAsync(CancellationToken cancellationToken) {
    // Destroying the panel ends every wait at once, so the caller's wait ends before the panel's scope does.
    auto source = CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelOnDestroy());
    auto play = Scope().Start(&BookPanelView::PlayProgressAsync, this, source.Token());
    // Outcome turns a failure into a value, so the clean-up below runs however the animation
    // ended.
    const auto played = co_await Outcome(play);
    source.Dispose();
    // The sphere is read from its field again, because it may have gone during the wait.
    Common::SceneObjectExtensions::SafeSetActive(AnimationSphere ? &AnimationSphere->GetGameObject() : nullptr, false);
    if (played.IsFaulted()) {
        GetLog().Exception(played.Error());
    }
}

Task<> BookPanelView::PlayProgressAsync(CancellationToken token) {
    auto* sphere = AnimationSphere.Get();
    // The object is off between runs, so it is switched on before its animation is requested.
    Common::SceneObjectExtensions::SafeSetActive(sphere ? &sphere->GetGameObject() : nullptr, true);
    if (SfxProgress && AudioService()) {
        AudioService()->PlayOneShot(SfxProgress);
    }
    std::vector<Task<>> steps;
    steps.push_back(Common::SkeletonAnimationExtensions::WaitForAnimation(sphere, SphereAnimation, token));
    // Animator and cover each add a step only when present: with a cover but no animator, two
    // steps are awaited.
    if (auto* animator = Animator.Get()) {
        steps.push_back(Common::AnimatorExtensions::WaitForAnimation(*animator, ProgressTrigger, token));
    }
    if (auto* cover = _runtime.bookView.Get()) {
        if (sphere) {
            // Set on each run, since the cover may have been made anew since the last one.
            sphere->GetTransform().SetPosition(cover->ProgressLocation().Position());
        }
        steps.push_back(cover->PlayLightAnimation(token));
    }
    // WaitForAll holds on until the last step ends, even if one fails early, so ProgressedAsync
    // does not hide the sphere while another step is still playing.
    auto together = Platform::Tasks::WhenAll(steps, Platform::Tasks::WhenAllMode::WaitForAll);
    co_await together;
}

void BookPanelView::OnBookClicked() {
    if (_runtime.dialogBookshelf) {
        return;
    }
    Scope().Start(&BookPanelView::ShowBookshelfAsync, this).Forget(GetLog());
}

Task<> BookPanelView::ShowBookshelfAsync() {
    auto handle = _dialogService->ShowDialog<BookshelfDialogView>();
    // Without a handle the field stays empty, so the next tap tries again.
    if (!handle) {
        co_return;
    }
    _runtime.dialogBookshelf = handle;
    // A failed wait is swallowed so that the field is still cleared; left set, it would make
    // OnBookClicked ignore each later tap.
    co_await Outcome(handle->WaitForDisposeAsync());
    _runtime.dialogBookshelf = nullptr;
}

} // namespace Quillmoor::Fablegrove::Books
