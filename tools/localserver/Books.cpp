/*
 * Parses the books document into a shelf that is read-only once loaded, then reads and changes one
 * player's JSON section against it. PlayerBooks holds references to both, plus a pointer to the
 * active book's data, so the section and the shelf must outlive it. Progress, cells and quests
 * live in the section itself, and each change is written straight into it. The constructor puts
 * the section in order first; the other methods rely on the "books" object and the active copy it
 * leaves there.
 */
#include "tools/localserver/Books.h"

#include "tools/localserver/Files.h"
#include "tools/localserver/Rewards.h"

#include <limits>

namespace Fablegrove::LocalServer {

namespace {

// The members of a book that make the Book record the client reads.
constexpr const char* RecordMembers[] = {
    "id", "title", "caption", "description", "bookAsset", "mergeScreenAsset", "dropVariants", "maxProgress"};

// The range is tested on the value as read, before the narrowing cast, so a huge number is
// rejected rather than cut down to a plausible size. An absent member yields the fallback, 36
// cells or 6 to a row for a book.
std::int32_t Dimension(const Json& json, const char* name, std::int32_t fallback) {
    const auto value = IntegerOr(json, name, fallback);
    if (value <= 0 || value > 4096) {
        throw BadRequest(std::string("\"") + name + "\" must be 1 to 4096");
    }
    return static_cast<std::int32_t>(value);
}

void CheckKnown(const BoardConfig& boardConfig, const Item& item, const std::string& where) {
    if (!boardConfig.Find(item.id)) {
        throw BadRequest(where + " names \"" + item.id + "\", which the board configuration lacks");
    }
}

// Optional parts that are absent keep the defaults of BookData. The sizes must be read before
// "mergeState", since they decide which cells are on the board.
BookData ReadBook(const Json& json, const BoardConfig& boardConfig) {
    RequireObject(json, "a book");
    BookData book;
    book.id = RequireText(json, "id");
    book.record = Json::object();
    // Copies only the listed members, so quests, cells and rules stay out of the record that
    // BookWire and ShelfWire send.
    for (const char* name : RecordMembers) {
        if (const auto member = json.find(name); member != json.end()) {
            book.record[name] = *member;
        }
    }
    book.fieldSize = Dimension(json, "fieldSize", book.fieldSize);
    book.fieldWidth = Dimension(json, "fieldWidth", book.fieldWidth);
    if (const auto cells = json.find("mergeState"); cells != json.end() && !cells->is_null()) {
        // The parsed board serves just for checking: cells past the board are not looked up in the
        // configuration, and the book keeps the JSON as given, which EnsureCopy later copies to
        // the player.
        const auto board = Board::Read(*cells, book.fieldSize, book.fieldWidth, "\"mergeState\"");
        for (std::int32_t cell = 0; cell < board.Size(); ++cell) {
            if (board.At(cell)) {
                CheckKnown(boardConfig, *board.At(cell), "\"mergeState\"");
            }
        }
        book.mergeState = *cells;
    }
    if (const auto variants = json.find("dropVariants"); variants != json.end() && !variants->is_null()) {
        // The drops exist twice: parsed here, and as raw JSON in the record, from which
        // ActiveBookWire takes them.
        book.dropVariants = ReadDropVariants(*variants, "\"dropVariants\"");
        for (const auto& variant : book.dropVariants) {
            if (variant.drop) {
                CheckKnown(boardConfig, *variant.drop, "\"dropVariants\"");
            }
        }
    }
    if (const auto machine = json.find("dropMachineConfig"); machine != json.end() && !machine->is_null()) {
        book.energyPrice = IntegerOr(RequireObject(*machine, "\"dropMachineConfig\""), "energyPrice", 0);
        book.dropMachineConfig = *machine;
    }
    // Without "maxProgress" the limit is 0, which IsOpen finds reached at progress 0, so the next
    // book on the shelf is open from the start.
    book.maxProgress = IntegerOr(json, "maxProgress", 0);
    if (const auto keeper = json.find("fieldKeeperConfig"); keeper != json.end()) {
        book.keeper = FieldKeeperRules::Read(*keeper);
        book.fieldKeeperConfig = *keeper;
    }
    if (const auto quests = json.find("quests"); quests != json.end() && !quests->is_null()) {
        if (!quests->is_array()) {
            throw BadRequest("\"quests\" must be a list");
        }
        for (const auto& quest : *quests) {
            RequireObject(quest, "a quest");
            RequireInteger(quest, "id");
            if (const auto reward = quest.find("reward"); reward != quest.end() && !reward->is_null()) {
                // The parsed reward is discarded, as quests are kept as JSON; the call matters for
                // the exception it may throw.
                Reward::Read(*reward);
            }
        }
        book.quests = *quests;
    }
    return book;
}

} // namespace

BookShelf BookShelf::Load(const std::filesystem::path& file, const BoardConfig& boardConfig) {
    const auto document = ReadJsonFile(file);
    BookShelf shelf;
    // Declared outside the try block so that the handler can name the book being read. It is still
    // empty when the document itself is at fault.
    std::string id;
    try {
        RequireObject(document, "the books");
        const auto books = document.find("books");
        if (books == document.end() || !books->is_array() || books->empty()) {
            throw BadRequest("needs a list \"books\" of at least one book");
        }
        for (const auto& json : *books) {
            id = json.is_object() ? json.value("id", std::string()) : std::string();
            auto book = ReadBook(json, boardConfig);
            // Ids must be unique because Find returns the first match and the player's copies are
            // keyed by id.
            if (shelf.Find(book.id)) {
                throw BadRequest("two books have this id");
            }
            shelf._books.push_back(std::move(book));
        }
    } catch (const RequestError& e) {
        throw DataError(file.string() + ": book \"" + id + "\": " + e.what());
    }
    return shelf;
}

const BookData* BookShelf::Find(const std::string& id) const {
    for (const auto& book : _books) {
        if (book.id == id) {
            return &book;
        }
    }
    return nullptr;
}

PlayerBooks::PlayerBooks(Json& section, const BookShelf& shelf) : _section(section), _shelf(shelf) {
    const auto active = _section.find("activeBookId");
    if (active != _section.end() && active->is_string()) {
        _data = shelf.Find(active->get<std::string>());
    }
    // No active id, or one the shelf doesn't hold, falls back to the first book, and the section
    // is corrected to match.
    if (!_data) {
        _data = &shelf.First();
        _section["activeBookId"] = _data->id;
    }
    if (!_section["books"].is_object()) {
        _section["books"] = Json::object();
    }
    EnsureCopy(*_data);
}

// Indexing inserts null for a missing id, so one test covers both a new and a malformed copy. An
// existing copy is left alone even if the book's data has changed since, which is why readers take
// the sizes from the copy first.
void PlayerBooks::EnsureCopy(const BookData& data) {
    auto& book = _section["books"][data.id];
    if (!book.is_object()) {
        book = Json{{"progress", 0},
                    {"fieldSize", data.fieldSize},
                    {"fieldWidth", data.fieldWidth},
                    {"mergeState", data.mergeState},
                    {"quests", data.quests}};
    }
}

std::int64_t PlayerBooks::ProgressOf(const std::string& id) const {
    const auto& books = _section["books"];
    const auto book = books.find(id);
    return book != books.end() && book->is_object() ? IntegerOr(*book, "progress", 0) : 0;
}

// Looks only at the direct predecessor. If that one has "maxProgress" 100, progress 99 keeps this
// book closed and 100 opens it. A book that isn't on the shelf is never open.
bool PlayerBooks::IsOpen(const BookData& book) const {
    const auto& all = _shelf.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].id == book.id) {
            return i == 0 || ProgressOf(all[i - 1].id) >= all[i - 1].maxProgress;
        }
    }
    return false;
}

void PlayerBooks::Activate(const BookData& book) {
    _data = &book;
    _section["activeBookId"] = book.id;
    EnsureCopy(book);
}

void PlayerBooks::Reset(const BookData* book) {
    if (!book) {
        _section["books"] = Json::object();
        Activate(_shelf.First());
        return;
    }
    _section["books"].erase(book->id);
    // Rebuilds the copy only if the erased book was the active one. Any other stays absent, with
    // progress 0, until Activate makes it anew.
    EnsureCopy(*_data);
}

Json PlayerBooks::ShelfWire() const {
    Json shelf = Json::array();
    for (const auto& book : _shelf.All()) {
        Json record = book.record;
        record["progress"] = ProgressOf(book.id);
        shelf.push_back(std::move(record));
    }
    return shelf;
}

Json PlayerBooks::ActiveBookWire() {
    auto& book = Active();
    Json wire{{"id", _data->id},
              {"dropVariants", _data->record.value("dropVariants", Json::array())},
              {"mergeState", book["mergeState"]},
              {"quests", Quests()},
              {"fieldSize", IntegerOr(book, "fieldSize", _data->fieldSize)},
              {"fieldWidth", IntegerOr(book, "fieldWidth", _data->fieldWidth)}};
    if (!_data->dropMachineConfig.is_null()) {
        wire["dropMachineConfig"] = _data->dropMachineConfig;
    }
    if (!_data->fieldKeeperConfig.is_null()) {
        wire["fieldKeeperConfig"] = _data->fieldKeeperConfig;
    }
    return wire;
}

Board PlayerBooks::ActiveBoard() {
    auto& book = Active();
    return Board::Read(book["mergeState"], static_cast<std::int32_t>(IntegerOr(book, "fieldSize", _data->fieldSize)),
                       static_cast<std::int32_t>(IntegerOr(book, "fieldWidth", _data->fieldWidth)), "the held board");
}

// Builds a fresh map instead of editing the old one, so cells missing from the input become empty.
// With size 36, key "35" is kept, while "36", "-1", "abc" and null items are dropped.
void PlayerBooks::SetActiveBoard(const Json& cells) {
    auto& book = Active();
    const auto size = IntegerOr(book, "fieldSize", _data->fieldSize);
    Json kept = Json::object();
    for (const auto& [key, item] : cells.items()) {
        std::int64_t cell = -1;
        try {
            cell = std::stoll(key);
        } catch (const std::exception&) {
            continue;
        }
        if (cell >= 0 && cell < size && !item.is_null()) {
            kept[key] = item;
        }
    }
    book["mergeState"] = std::move(kept);
}

void PlayerBooks::AddProgress(std::int32_t progress) {
    auto& book = Active();
    const auto sum = IntegerOr(book, "progress", 0) + progress;
    // Caps the sum at the largest 32-bit value: 2147483640 plus 10 is stored as 2147483647.
    book["progress"] = std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max());
}

Json PlayerBooks::BookWire() {
    Json record = _data->record;
    record["progress"] = IntegerOr(Active(), "progress", 0);
    return record;
}

} // namespace Fablegrove::LocalServer
