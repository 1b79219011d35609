// The books: the bookshelf and the active book at the log-in, and the books resource (GET the shelf,
// PATCH a switch, PUT a reset). Quest deliveries and the book progress they make come with the board's
// validation ("fillTarget").
#include "tools/localserver/resources/Resources.h"

#include <string>

namespace Fablegrove::LocalServer {

namespace {

// The player's books on a working copy; `save` writes it back once the answer stands.
struct WorkingBooks {
    explicit WorkingBooks(Call& call) : call(call), section(call.player->Section("books")), books(section, call.world.books) {}

    void Save() { call.player->Section("books") = std::move(section); }

    Call& call;
    Json section;
    PlayerBooks books;
};

// The book of the id; an unknown one is a bad request.
const BookData& FindBook(const Call& call, const std::string& bookId) {
    const auto* book = call.world.books.Find(bookId);
    if (!book) {
        throw BadRequest("there is no book \"" + bookId + "\"");
    }
    return *book;
}

// GET "books": the shelf, every book with the player's progress.
Reply Shelf(Call& call) {
    WorkingBooks working(call);
    auto reply = Reply::Ok(working.books.ShelfWire());
    working.Save();
    return reply;
}

// PATCH "books", {"bookId"}: the book becomes the active one, and the answer is its ActiveBook. A book that
// is not open yet (the one before it is not completed) is refused by answering the active book as it is,
// so the game reloads the book it has. An unknown book is a bad request.
Reply Switch(Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the book switch");
    const auto bookId = RequireText(body, "bookId");
    const auto& book = FindBook(call, bookId);
    WorkingBooks working(call);
    std::string note = "player " + call.player->id + ": ";
    if (working.books.IsOpen(book)) {
        working.books.Activate(book);
        note += "book " + bookId;
    } else {
        note += "refused: book " + bookId + " is not open yet";
    }
    auto reply = Reply::Ok(working.books.ActiveBookWire());
    reply.note = note;
    working.Save();
    return reply;
}

// PUT "books", {"bookId"} or {}: that book (every book, without one) starts again from its data; the answer
// is {"books", "activeBook"}.
Reply Reset(Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the book reset");
    const auto bookId = OptionalText(body, "bookId");
    const BookData* book = nullptr;
    if (bookId && !bookId->empty()) {
        book = &FindBook(call, *bookId);
    }
    WorkingBooks working(call);
    working.books.Reset(book);
    auto reply = Reply::Ok(Json{{"books", working.books.ShelfWire()}, {"activeBook", working.books.ActiveBookWire()}});
    working.Save();
    return reply;
}

} // namespace

void AddBooksResources(ResourceSetup& setup) {
    setup.router.Add("GET", "books", Access::Player, &Shelf);
    setup.router.Add("PATCH", "books", Access::Player, &Switch);
    setup.router.Add("PUT", "books", Access::Player, &Reset);
    setup.world.logInParts.push_back([](Call& call, Json& reply) {
        WorkingBooks working(call);
        reply["bookshelfState"] = working.books.ShelfWire();
        reply["activeBook"] = working.books.ActiveBookWire();
        working.Save();
    });
}

} // namespace Fablegrove::LocalServer
