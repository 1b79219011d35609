#pragma once

#include "quests/books/Book.h"
#include "platform/tasks/AsyncEvent.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Books {

// The books' commands as the log-in, the loading and the lobby call them.
class IBookService {
public:
    virtual ~IBookService() = default;

    // Raised by every book switch before its request; handlers are started together and awaited together.
    Platform::Tasks::AsyncEvent<> BookSwitchedAsync;

    // The bookshelf of the log-in replaces the book list.
    virtual void UpdateData(std::vector<std::shared_ptr<const Book>> books) = 0;
    // Makes the book the active one; none changes nothing. Comes after the board configuration and the
    // book list.
    virtual void UpdateData(std::shared_ptr<const Books::ActiveBook> activeBook) = 0;
    // The loading's "Load book": downloads what the books' assets need. Never fails.
    virtual Platform::Tasks::Task<> PreloadBookAssetAsync(Platform::Tasks::CancellationToken cancellationToken) = 0;
    // Switches to the book (the active one again reloads it); every failure, a cancellation too, reaches
    // the caller.
    virtual Platform::Tasks::Task<> SwitchBookAsync(std::string bookId,
                                                    Platform::Tasks::CancellationToken cancellationToken) = 0;
};

} // namespace Quillmoor::Fablegrove::Books
