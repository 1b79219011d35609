/*
 * Fills the shelf from the book model and turns taps into a selection or a book switch.
 * UpdateState runs at the start and on every DataChanged, gives each item its book and click
 * handler, and passes the active book's item to UpdateSelected. A tap goes through OnBookClicked
 * to PlayBookAsync, which compares the item with the stored selection to tell a first tap from a
 * second. Init has to come before Start, which uses the model at once.
 */
#include "quests/books/BookshelfDialogView.h"

#include "framework/common/extensions/TextExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/Outcome.h"

#include <cstddef>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Books {

using Platform::Tasks::Outcome;
using Platform::Tasks::Task;

void BookshelfDialogView::Init(std::shared_ptr<IBookModel> bookModel, std::shared_ptr<IBookService> bookService,
                               std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService) {
    _bookModel = std::move(bookModel);
    _bookService = std::move(bookService);
    _orchestrationService = std::move(orchestrationService);
}

void BookshelfDialogView::Start() {
    DialogView::Start();
    _runtime.dataChanged = _bookModel->DataChanged.Subscribe([this] { UpdateState(); });
    UpdateState();
}

void BookshelfDialogView::OnDestroy() {
    DialogView::OnDestroy();
    _runtime.dataChanged.Dispose();
}

void BookshelfDialogView::UpdateState() {
    const auto active = _bookModel->ActiveBook();
    const auto books = _bookModel->Books();
    ValidateViewsCount(BookViews, static_cast<int>(books.size()));
    _runtime.selectedBookView = nullptr;
    // Both sizes bound the loop, so with 5 books and 3 views only the first 3 books are shown, and
    // a surplus view is not touched here.
    for (std::size_t i = 0; i < books.size() && i < BookViews.size(); ++i) {
        auto* item = BookViews[i].Get();
        if (!item) {
            continue;
        }
        const auto& book = books[i];
        // Active means the same object, not an equal id: the model's active book has to be one of
        // the pointers in its list to be selected here.
        const bool isActive = book.get() == active.get();
        if (isActive) {
            _runtime.selectedBookView = item;
        }
        item->SetData(book, isActive);
        item->BookClicked = [this](BookshelfItemView& clicked) { OnBookClicked(clicked); };
    }
    // Without an active book this passes null, which returns early and leaves the preview and
    // texts as they were.
    UpdateSelected(_runtime.selectedBookView.Get());
}

void BookshelfDialogView::UpdateSelected(BookshelfItemView* bookView) {
    if (!bookView) {
        return;
    }
    const auto& book = bookView->Book();
    if (auto* preview = BookView.Get()) {
        preview->SetData(book, true);
    }
    Common::TextExtensions::SetTextSafe(TextTitle.Get(), book ? book->Title() : std::string());
    Common::TextExtensions::SetTextSafe(TextCaption.Get(), book ? book->Caption() : std::string());
    Common::TextExtensions::SetTextSafe(TextDescription.Get(), book ? book->Description() : std::string());
    // Nothing is switched off when the item is already the stored selection, as after UpdateState,
    // where SetData has given every other item its unselected state.
    if (auto* before = _runtime.selectedBookView.Get(); before && before != bookView) {
        before->UpdateSelected(false);
    }
    bookView->UpdateSelected(true);
    _runtime.selectedBookView = bookView;
}

void BookshelfDialogView::OnBookClicked(BookshelfItemView& bookView) {
    // The task gets a Ref instead of the plain reference, so PlayBookAsync can test whether the
    // item still exists.
    Scope()
        .Start(&BookshelfDialogView::PlayBookAsync, this, Platform::Engine::Ref<BookshelfItemView>(&bookView))
        .Forget(GetLog());
}

Task<> BookshelfDialogView::PlayBookAsync(Platform::Engine::Ref<BookshelfItemView> bookView) {
    auto* item = bookView.Get();
    if (!item) {
        co_return;
    }
    if (item != _runtime.selectedBookView.Get()) {
        // The first tap only selects.
        UpdateSelected(item);
        co_return;
    }
    const auto book = item->Book();
    if (!book) {
        co_return;
    }
    if (book.get() == _bookModel->ActiveBook().get()) {
        if (SfxReturn && AudioService()) {
            AudioService()->PlayOneShot(SfxReturn);
        }
        Close();
        co_return;
    }
    // No second switch while this one runs.
    SetInputActive(false);
    auto switching =
        Platform::Tasks::Try(&IBookService::SwitchBookAsync, _bookService.get(), book->Id(), CancelOnDestroy());
    const auto switched = co_await Outcome(switching);
    // This check precedes the result: once the dialog is being destroyed, even a successful switch
    // must neither touch its input nor close it.
    if (CancelOnDestroy().IsCancellationRequested()) {
        co_return;
    }
    if (!switched.IsSucceeded()) {
        // The shelf stays open with the books as they were, so the player can try again or close it.
        if (switched.IsFaulted()) {
            GetLog().Exception(switched.Error());
        }
        SetInputActive(true);
        co_return;
    }
    _orchestrationService->PlayMergeField();
    Close();
}

} // namespace Quillmoor::Fablegrove::Books
