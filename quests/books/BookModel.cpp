/*
 * Keeps the book list, a map of it by id, and the active book chosen from the two. The list and
 * the active id may arrive in either order: the first is only stored, and the second makes
 * ResolveActiveBook pick the book and raise DataChanged.
 */
#include "quests/books/BookModel.h"

#include "framework/common/extensions/KeyedLookup.h"
#include "framework/logging/LogManager.h"
#include "platform/core/Exceptions.h"

#include <utility>

namespace Quillmoor::Fablegrove::Books {

BookModel::BookModel() : _log(LogManager::GetLogger(LogChannels::Book)) {}

Platform::Core::ReadOnlyList<const IBook> BookModel::Books() const {
    if (!_books) {
        return {};
    }
    return *_books;
}

void BookModel::SetData(BookList books) {
    // Built before either member is assigned, so a throw over a bad list leaves the old list and
    // map together, and before the list is moved away.
    auto map = Common::KeyedLookup::MapByKey(books, [](const Book& book) { return book.Id(); }, "book");
    _books = std::move(books);
    _mapBooks = std::move(map);
    ResolveActiveBook();
}

void BookModel::SetData(std::string activeBookId) {
    _activeBookId = std::move(activeBookId);
    ResolveActiveBook();
}

bool BookModel::TryGetBook(const std::string& id, std::shared_ptr<Book>& book) const {
    return Common::KeyedLookup::TryGet(_mapBooks, id, book, "book", _log);
}

bool BookModel::UpdateBookState(std::int32_t progress) {
    if (!_activeBook) {
        _log.Error("There is no active book to set the progress of");
        return false;
    }
    if (!_activeBook->UpdateState(progress)) {
        return false;
    }
    BookProgressed.Raise(_activeBook);
    return true;
}

void BookModel::ResolveActiveBook() {
    if (_activeBookId.empty() || !_books) {
        return;
    }
    std::shared_ptr<Book> book;
    if (TryGetBook(_activeBookId, book)) {
        _activeBook = std::move(book);
    } else if (!_books->empty()) {
        // With books A and B and the active id C, A becomes active. The id C is kept, so a later
        // list that has C switches to it.
        _activeBook = _books->front();
    }
    DataChanged.Raise();
}

} // namespace Quillmoor::Fablegrove::Books
