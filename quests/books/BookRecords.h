#pragma once

#include "economy/books/Book.h"
#include "platform/json/Json.h"
#include "quests/books/ActiveBook.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Quillmoor::Fablegrove::Books {

// The offline books' catalogue: {"books": [...]}, keyed by id as it is read (an id given twice fails the
// read).
struct BooksConfig {
    BookList Books;

    // Logs "Failed to get book: " and the id on a miss.
    bool TryGetBook(const std::string& id, std::shared_ptr<Book>& book) const;
    void OnJsonRead();

    FG_JSON_FIELDS(BooksConfig, FG_FIELD_NAMED(Books, "books"))

private:
    std::unordered_map<std::string, std::shared_ptr<Book>> _map;
};

struct BookState {
    std::int32_t Progress = 0;
    FG_JSON_FIELDS(BookState, FG_FIELD_NAMED(Progress, "progress"))
};

// The offline books' state file: the active book's id (none until a switch) and each book's progress.
struct BooksState {
    std::optional<std::string> ActiveBookId;
    std::map<std::string, BookState> Books;
    FG_JSON_FIELDS(BooksState, FG_FIELD_NAMED(ActiveBookId, "activeBookId"), FG_FIELD_NAMED(Books, "books"))
};

// The body of PATCH "books".
struct SwitchBookRequest {
    std::string BookId;
    FG_JSON_FIELDS(SwitchBookRequest, FG_FIELD(BookId))
};

struct SwitchBookResponse {
    std::shared_ptr<Books::ActiveBook> ActiveBook;
    FG_JSON_FIELDS(SwitchBookResponse, FG_FIELD(ActiveBook))
};

// The body of PUT "books": the book to start again, or none for every book.
struct ResetBookStateRequest {
    std::optional<std::string> BookId;
    FG_JSON_FIELDS(ResetBookStateRequest, FG_FIELD(BookId))
};

struct ResetBookStateResponse {
    std::optional<BookList> Books;
    std::shared_ptr<::Quillmoor::Fablegrove::Books::ActiveBook> ActiveBook;
    FG_JSON_FIELDS(ResetBookStateResponse, FG_FIELD(Books), FG_FIELD(ActiveBook))
};

struct GetBookDataResponse {
    std::optional<BookList> Books;
    std::shared_ptr<::Quillmoor::Fablegrove::Books::ActiveBook> ActiveBook;
    FG_JSON_FIELDS(GetBookDataResponse, FG_FIELD(Books), FG_FIELD(ActiveBook))
};

// What the offline quests ask of the offline books when a quest moves its book on.
struct ProgressBookRequest {
    std::string BookId;
    std::int32_t ProgressDelta = 0;
    FG_JSON_FIELDS(ProgressBookRequest, FG_FIELD(BookId), FG_FIELD(ProgressDelta))
};

struct ProgressBookResponse {
    std::int32_t Progress = 0;
    FG_JSON_FIELDS(ProgressBookResponse, FG_FIELD(Progress))
};

} // namespace Quillmoor::Fablegrove::Books
