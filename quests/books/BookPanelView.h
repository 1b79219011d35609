#pragma once

#include "economy/books/IBook.h"
#include "economy/books/IBookModel.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/TemplateView.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/dialogs/IDialogHandle.h"
#include "presentation/dialogs/IDialogService.h"
#include "quests/books/BookView.h"
#include "quests/books/IBookService.h"

#include <memory>

namespace Quillmoor::Fablegrove::Books {

namespace Detail {
struct BookPanelViewRuntime {
    Platform::Engine::Ref<BookView> bookView;
    // The open bookshelf; none while it is closed.
    std::shared_ptr<Dialogs::IDialogHandle> dialogBookshelf;
    Platform::Core::Subscription dataChanged;
    Platform::Core::Subscription bookProgressed;
    Platform::Core::Subscription bookProgressedAsync;
};
} // namespace Detail

// The board screen's book: the active book's cover (its template, by its BookAsset) with its progress, the
// screen anchor "BookPanel" at the cover's bar, a sphere that swells at the bar while a completed quest
// moves the book on, and the bookshelf when the cover is tapped.
class BookPanelView final : public Platform::Engine::ComponentT<BookPanelView, Common::TemplateView> {
public:
    static constexpr const char* ProgressTrigger = "progress";
    static constexpr const char* SphereAnimation = "scale";

    void Init(std::shared_ptr<IBookModel> bookModel, std::shared_ptr<IBookService> bookService,
              std::shared_ptr<Dialogs::IDialogService> dialogService,
              std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService);
    using InjectMethods = Platform::Di::Extend<Common::TemplateView::InjectMethods, &BookPanelView::Init>;

    // Set by whoever builds the panel. The sphere's object stays off except during the progress animation.
    Platform::Engine::Ref<Platform::Anim::Animator> Animator;
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> AnimationSphere;
    Audio::AudioClipPtr SfxProgress;

    // The cover shown; none until the active book's template has been made.
    BookView* CurrentBookView() const { return _runtime.bookView.Get(); }
    bool IsBookshelfOpen() const { return _runtime.dialogBookshelf != nullptr; }

    // Makes the active book's cover anew.
    void UpdateState();
    // Shows the book on the cover, answers its taps and registers the anchor at its bar; nothing without a cover.
    void UpdateState(const std::shared_ptr<const IBook>& book);
    // The book service's wait for the progress animation: it never fails (a failure is logged) and ends
    // when the animation does, or when the panel goes.
    Platform::Tasks::Task<> OnBookProgressedAsync(std::shared_ptr<const IBook> book,
                                                  Platform::Tasks::CancellationToken cancellationToken);
    // Opens the bookshelf unless it is open.
    void OnBookClicked();

protected:
    void Start() override;
    void OnDestroy() override;
    void OnTemplateInstantiated(Platform::Engine::GameObject& instance) override;

private:
    Platform::Tasks::Task<> ProgressedAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PlayProgressAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ShowBookshelfAsync();

    std::shared_ptr<IBookModel> _bookModel;
    std::shared_ptr<IBookService> _bookService;
    std::shared_ptr<Dialogs::IDialogService> _dialogService;
    std::shared_ptr<ScreenLocation::IScreenLocationService> _screenLocationService;
    Platform::Engine::PerInstance<Detail::BookPanelViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Books
