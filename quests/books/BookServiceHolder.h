#pragma once

#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "platform/tasks/TaskScope.h"
#include "quests/books/IBookModel.h"
#include "quests/books/IBookService.h"

namespace Quillmoor::Fablegrove::Books {

// Stands in for the books until they are built: keeps the bookshelf and the active book of the log-in,
// has no book assets to download, and switches a book by raising BookSwitchedAsync and keeping the book it
// has (there is no books resource to ask yet).
class BookServiceHolder final : public IBookModel, public IBookService {
public:
    using Interfaces = Platform::Di::Types<IBookModel, IBookService>;

    BookServiceHolder();

    const std::vector<std::shared_ptr<const Book>>& Books() const override { return _books; }
    std::shared_ptr<const Books::ActiveBook> ActiveBook() const override { return _activeBook; }

    void UpdateData(std::vector<std::shared_ptr<const Book>> books) override { _books = std::move(books); }
    void UpdateData(std::shared_ptr<const Books::ActiveBook> activeBook) override;
    Platform::Tasks::Task<> PreloadBookAssetAsync(Platform::Tasks::CancellationToken cancellationToken) override;
    Platform::Tasks::Task<> SwitchBookAsync(std::string bookId,
                                            Platform::Tasks::CancellationToken cancellationToken) override;

    int SwitchCount() const { return _switchCount; }

private:
    Platform::Tasks::Task<> SwitchBookCoreAsync(std::string bookId, Platform::Tasks::CancellationToken cancellationToken);

    Log _log;
    std::vector<std::shared_ptr<const Book>> _books;
    std::shared_ptr<const Books::ActiveBook> _activeBook;
    int _switchCount = 0;
    Platform::Tasks::TaskScope _scope;
};

} // namespace Quillmoor::Fablegrove::Books
