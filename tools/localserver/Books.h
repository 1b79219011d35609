#pragma once

#include "tools/localserver/Board.h"
#include "tools/localserver/Json.h"
#include "tools/localserver/Keeper.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

// The books, read once at start from server/books.json: {"books": [...]}, each with
//   the Book record the client shows: "id", "title", "caption", "description", "bookAsset",
//     "mergeScreenAsset", "dropVariants", "maxProgress";
//   what a player's copy starts from: "fieldSize" (36), "fieldWidth" (6), "mergeState" (the cells, keyed
//     by the decimal index) and "quests" (Quest records: "id", "parentId", "parentProgress",
//     "goals" [{"id", "count", "progress"}], "reward");
//   the drop machine: "dropMachineConfig" {"energyPrice"}, dropping by "dropVariants";
//   the field keeper's rules, "fieldKeeperConfig" {"rules"} (see Keeper.h).
// A new player's active book is the first; a later book opens once the book before it on the shelf is
// completed (its progress reached its "maxProgress").
struct BookData {
    std::string id;
    Json record;
    std::int64_t maxProgress = 0;
    Json dropMachineConfig;
    std::int32_t fieldSize = 36;
    std::int32_t fieldWidth = 6;
    Json mergeState = Json::object();
    Json quests = Json::array();
    DropVariants dropVariants;
    std::int64_t energyPrice = 0;
    // The rules as the book gives them (handed to the client with the active book) and as the replay uses them.
    Json fieldKeeperConfig;
    FieldKeeperRules keeper;
};

class BookShelf {
public:
    // A DataError naming the file and the book when it breaks the form or names an item the board configuration
    // lacks; at least one book is needed.
    static BookShelf Load(const std::filesystem::path& file, const BoardConfig& boardConfig);

    // Null for an unknown id.
    const BookData* Find(const std::string& id) const;
    const BookData& First() const { return _books.front(); }
    // In shelf order.
    const std::vector<BookData>& All() const { return _books; }

private:
    std::vector<BookData> _books;
};

// A player's books, kept in the player's "books" section: {"activeBookId", "books": {id: {"progress",
// "fieldSize", "fieldWidth", "mergeState", "quests"}}}. A book the player opens for the first time starts
// as its data says. The board the server holds is the active book's "mergeState".
class PlayerBooks {
public:
    PlayerBooks(Json& section, const BookShelf& shelf);

    // The first book, and every book whose predecessor on the shelf is completed.
    bool IsOpen(const BookData& book) const;
    // Makes the book the active one, its copy made as its data says when the player never opened it.
    void Activate(const BookData& book);
    // Starts the book again from its data (every book and the active id too, for null); the active book
    // stays active, or the first becomes it.
    void Reset(const BookData* book);

    const BookData& ActiveData() const { return *_data; }
    // The player's copy of the active book.
    Json& Active() { return _section["books"][_data->id]; }

    Board ActiveBoard();
    // Takes `cells` as the active book's cells; entries past the board are left out.
    void SetActiveBoard(const Json& cells);
    // The active book's quests, as the player has them.
    Json& Quests() { return Active()["quests"]; }
    void AddProgress(std::int32_t progress);

    // The active book as the client reads a Book: the data's record with the player's "progress".
    Json BookWire();
    // Every book of the shelf as a Book record with the player's progress (0 for one never opened).
    Json ShelfWire() const;
    // The active book as the client reads an ActiveBook: "id", "dropVariants", "mergeState", "quests",
    // "fieldSize", "fieldWidth", "dropMachineConfig" and "fieldKeeperConfig" (the rules the replay weighs the
    // drops by, so the client weighs them alike).
    Json ActiveBookWire();

private:
    std::int64_t ProgressOf(const std::string& id) const;
    void EnsureCopy(const BookData& book);

    Json& _section;
    const BookShelf& _shelf;
    const BookData* _data = nullptr;
};

} // namespace Fablegrove::LocalServer
