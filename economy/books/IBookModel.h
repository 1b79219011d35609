#pragma once

#include "economy/books/IBook.h"
#include "platform/core/Event.h"
#include "platform/core/ReadOnlyList.h"

#include <memory>

namespace Quillmoor::Fablegrove::Books {

// The books as the start-up road, the book views and the quests read them. Every change is announced
// after it happened.
class IBookModel {
public:
    virtual ~IBookModel() = default;

    // A new active book was resolved (also the same one again).
    Platform::Core::Event<> DataChanged;
    // The active book's progress changed.
    Platform::Core::Event<std::shared_ptr<const IBook>> BookProgressed;

    // None until an active book has been resolved against a book list.
    virtual std::shared_ptr<const IBook> ActiveBook() const = 0;
    // The bookshelf in the server's order; empty until the first list arrives.
    virtual Platform::Core::ReadOnlyList<const IBook> Books() const = 0;
};

} // namespace Quillmoor::Fablegrove::Books
