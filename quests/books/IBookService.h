#pragma once

#include "economy/books/Book.h"
#include "economy/books/IBook.h"
#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "quests/books/ActiveBook.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Books {

// The books' commands as the log-in, the loading, the lobby and the book views call them.
class IBookService {
public:
    using BookHandlers = Platform::Tasks::AsyncEvent<std::shared_ptr<const IBook>, Platform::Tasks::CancellationToken>;

    virtual ~IBookService() = default;

    // A completed quest moved the active book on (the book panel's animation). Handlers run together.
    BookHandlers BookProgressedAsync;
    // Raised by every book switch before its request; handlers are started together and awaited together
    // (the lobby sends the board's buffered operations first).
    Platform::Tasks::AsyncEvent<> BookSwitchedAsync;

    // The bookshelf of the log-in ("bookshelfState") replaces the book list.
    virtual void UpdateData(BookList books) = 0;
    // Applies the active book: the model's active book, its statistics, then the board, the drop machine's
    // settings and drops, the field keeper's rules and the quests. None changes nothing. Comes after the
    // board configuration and the book list.
    virtual void UpdateData(std::shared_ptr<ActiveBook> activeBook) = 0;
    // The loading's "Load book": downloads what every book's cover needs. Never fails.
    virtual Platform::Tasks::Task<> PreloadBookAssetAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Switches to the book (the active one again reloads it from the server); every failure, a cancellation
    // too, reaches the caller, and nothing is applied then.
    virtual Platform::Tasks::Task<> SwitchBookAsync(std::string bookId,
                                                    Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Books
