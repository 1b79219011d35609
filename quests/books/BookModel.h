#pragma once

#include "economy/books/Book.h"
#include "framework/logging/Log.h"
#include "platform/di/Types.h"
#include "economy/books/IBookModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Quillmoor::Fablegrove::Books {

// The book list and the active book, which is one of the list's own records. Written by the book service
// (the list, the active id, progress from completed quests) and by the quest service (progress adopted
// from a delivery's result).
class BookModel final : public IBookModel {
public:
    using Interfaces = Platform::Di::Types<IBookModel>;

    BookModel();

    std::shared_ptr<const IBook> ActiveBook() const override { return _activeBook; }
    Platform::Core::ReadOnlyList<const IBook> Books() const override;

    const std::shared_ptr<Book>& ActiveBookRecord() const { return _activeBook; }
    // None until the first list.
    const std::optional<BookList>& BookRecords() const { return _books; }
    // The id the last applied active book asked for; empty before one.
    const std::string& ActiveBookId() const { return _activeBookId; }

    // Takes the list (its book objects themselves) and resolves the active book. An empty entry or a book
    // id given twice is an invalid-operation error raised before anything changes.
    void SetData(BookList books);
    // Takes the id of an applied active book and resolves it.
    void SetData(std::string activeBookId);
    // Logs "Failed to get book: " and the id on a miss.
    bool TryGetBook(const std::string& id, std::shared_ptr<Book>& book) const;
    // Sets the active book's progress and raises BookProgressed; false, raising nothing, when the value is
    // already there. Without an active book it logs an error and answers false.
    bool UpdateBookState(std::int32_t progress);

private:
    // The book of the active id, else the list's first (the list's first also keeps the previous book for
    // an empty list); then DataChanged. Nothing before both an id and a list are known.
    void ResolveActiveBook();

    Log _log;
    std::unordered_map<std::string, std::shared_ptr<Book>> _mapBooks;
    std::string _activeBookId;
    std::shared_ptr<Book> _activeBook;
    std::optional<BookList> _books;
};

} // namespace Quillmoor::Fablegrove::Books
