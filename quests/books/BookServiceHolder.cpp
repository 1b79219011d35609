/*
 * Holds book data in memory and carries out a switch without a request: it waits for the
 * BookSwitchedAsync handlers, then counts and logs the switch. The active book changes only
 * through UpdateData.
 */
#include "quests/books/BookServiceHolder.h"

#include "framework/common/extensions/DelegateExtensions.h"
#include "framework/logging/LogManager.h"
#include "platform/tasks/Tasks.h"

namespace Quillmoor::Fablegrove::Books {

using Platform::Tasks::Task;

BookServiceHolder::BookServiceHolder() : _log(LogManager::GetLogger(LogChannels::Book)) {}

void BookServiceHolder::UpdateData(std::shared_ptr<const Books::ActiveBook> activeBook) {
    // Null keeps the book held so far, so an update cannot clear it.
    if (activeBook) {
        _activeBook = std::move(activeBook);
    }
}

Task<> BookServiceHolder::PreloadBookAssetAsync(Platform::Tasks::CancellationToken) {
    return Platform::Tasks::CompletedTask();
}

Task<> BookServiceHolder::SwitchBookAsync(std::string bookId, Platform::Tasks::CancellationToken cancellationToken) {
    return _scope.Start(&BookServiceHolder::SwitchBookCoreAsync, this, std::move(bookId), std::move(cancellationToken));
}

Task<> BookServiceHolder::SwitchBookCoreAsync(std::string bookId, Platform::Tasks::CancellationToken cancellationToken) {
    auto switched = Common::DelegateExtensions::WhenAll(BookSwitchedAsync);
    co_await switched;
    // The handlers get no token, so a cancellation takes effect only after they finish; the switch
    // is then neither counted nor logged.
    cancellationToken.ThrowIfCancellationRequested();
    ++_switchCount;
    _log.Info("Switched to book " + bookId);
}

} // namespace Quillmoor::Fablegrove::Books
