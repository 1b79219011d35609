#pragma once

#include "board/merge/IMergeService.h"
#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "quests/books/BookModel.h"
#include "quests/books/IBookBoardSettings.h"
#include "quests/books/IBookNetworkService.h"
#include "quests/books/IBookService.h"
#include "quests/quest/QuestService.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Books {

// Applies what the server says about books (the book list, and the active book with its board, drop
// settings, field keeper rules and quests), switches books with the server, adds a completed quest's
// progress to the active book, and downloads the covers' assets for the loading. Publishes the statistics
// "Book", "BookProgress" and "BookMaxProgress" once an active book is known.
class BookService final : public Common::AService, public IBookService {
public:
    using Interfaces = Platform::Di::Types<IBookService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<BookModel, IBookNetworkService, Platform::Di::Optional<IDropMachineBookSettings>,
                                       Platform::Di::Optional<IFieldKeeperBookSettings>, Merge::IMergeService,
                                       Quest::QuestService>;

    BookService(std::shared_ptr<BookModel> bookModel, std::shared_ptr<IBookNetworkService> networkService,
                std::shared_ptr<IDropMachineBookSettings> dropMachine, std::shared_ptr<IFieldKeeperBookSettings> fieldKeeper,
                std::shared_ptr<Merge::IMergeService> mergeService, std::shared_ptr<Quest::QuestService> questService);

    // Takes part in every delivery that completes a quest with a positive ParentProgress.
    void Initialize() override;
    void Dispose() override;

    void UpdateData(BookList books) override;
    void UpdateData(std::shared_ptr<ActiveBook> activeBook) override;
    Platform::Tasks::Task<> PreloadBookAssetAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    // One book's cover: a download with back-off (5 attempts); a failure is logged, never passed on.
    Platform::Tasks::Task<> PreloadBookAssetAsync(std::shared_ptr<const IBook> book,
                                                  Platform::Tasks::CancellationToken cancellationToken);
    // The request is sent with a token linked to the caller's and to the service's life.
    Platform::Tasks::Task<> SwitchBookAsync(std::string bookId,
                                            Platform::Tasks::CancellationToken cancellationToken) override;

    // The book list and active book from the server.
    Platform::Tasks::Task<> GetDataAsync(Platform::Tasks::CancellationToken cancellationToken);
    // The active book (every book, without one) started again on the server; its answer is applied.
    Platform::Tasks::Task<> ResetStateAsync(Platform::Tasks::CancellationToken cancellationToken);

private:
    Platform::Tasks::Task<> PreloadAllCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> PreloadCoreAsync(std::shared_ptr<const IBook> book,
                                             Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> SwitchBookCoreAsync(std::string bookId, Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> GetDataCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> ResetStateCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> OnQuestParentProgressedAsync(std::shared_ptr<const Quest::Quest> quest,
                                                         Platform::Tasks::CancellationToken cancellationToken);
    // The bookshelf, when the answer carries one, then its active book.
    void Apply(const std::optional<BookList>& books, std::shared_ptr<ActiveBook> activeBook);

    Log _log;
    std::shared_ptr<BookModel> _bookModel;
    std::shared_ptr<IBookNetworkService> _networkService;
    std::shared_ptr<IDropMachineBookSettings> _dropMachine;
    std::shared_ptr<IFieldKeeperBookSettings> _fieldKeeper;
    std::shared_ptr<Merge::IMergeService> _mergeService;
    std::shared_ptr<Quest::QuestService> _questService;
    Platform::Core::Subscription _questParentProgressed;
};

} // namespace Quillmoor::Fablegrove::Books
