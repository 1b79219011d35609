#pragma once

#include "economy/books/IBookModel.h"
#include "flow/orchestration/IOrchestrationService.h"
#include "framework/audio/IAudioService.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/DialogView.h"
#include "quests/books/BookshelfItemView.h"
#include "quests/books/IBookService.h"

#include <memory>
#include <vector>

namespace Quillmoor::Fablegrove::Books {

namespace Detail {
struct BookshelfDialogViewRuntime {
    Platform::Engine::Ref<BookshelfItemView> selectedBookView;
    Platform::Core::Subscription dataChanged;
};
} // namespace Detail

// Every book with its progress, the selected book's cover, title, caption and description. The first tap on
// a book selects it; a second one plays it: the active book closes the shelf, another book is switched to
// through the book service and the board screen is entered with it.
class BookshelfDialogView final : public Platform::Engine::ComponentT<BookshelfDialogView, Dialogs::DialogView> {
public:
    static constexpr const char* DialogAddress = "BookshelfDialog";

    void Init(std::shared_ptr<IBookModel> bookModel, std::shared_ptr<IBookService> bookService,
              std::shared_ptr<Orchestration::IOrchestrationService> orchestrationService);
    using InjectMethods = Platform::Di::Extend<Dialogs::DialogView::InjectMethods, &BookshelfDialogView::Init>;

    // Set by whoever builds the dialog. BookViews[0] is the template of the others.
    Platform::Engine::Ref<BookshelfItemView> BookView;
    Platform::Engine::Ref<Platform::Render::Text> TextTitle;
    Platform::Engine::Ref<Platform::Render::Text> TextCaption;
    Platform::Engine::Ref<Platform::Render::Text> TextDescription;
    std::vector<Platform::Engine::Ref<BookshelfItemView>> BookViews;
    // Played when the active book is played again.
    Audio::AudioClipPtr SfxReturn;

    BookshelfItemView* SelectedBookView() const { return _runtime.selectedBookView.Get(); }

    // One item per book, the active one selected.
    void UpdateState();
    // Previews the item's book with its texts and moves the selection to it.
    void UpdateSelected(BookshelfItemView* bookView);
    void OnBookClicked(BookshelfItemView& bookView);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Tasks::Task<> PlayBookAsync(Platform::Engine::Ref<BookshelfItemView> bookView);

    std::shared_ptr<IBookModel> _bookModel;
    std::shared_ptr<IBookService> _bookService;
    std::shared_ptr<Orchestration::IOrchestrationService> _orchestrationService;
    Platform::Engine::PerInstance<Detail::BookshelfDialogViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Books
