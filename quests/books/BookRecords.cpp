/*
 * Gives the offline catalogue its lookup by id and instantiates the JSON code of the book records.
 * TryGetBook reads the map and not the list, so a catalogue whose list is filled or changed by
 * hand finds nothing new until OnJsonRead runs.
 */
#include "quests/books/BookRecords.h"

#include "framework/common/extensions/KeyedLookup.h"
#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"

namespace Quillmoor::Fablegrove::Books {

bool BooksConfig::TryGetBook(const std::string& id, std::shared_ptr<Book>& book) const {
    return Common::KeyedLookup::TryGet(_map, id, book, "book", LogManager::GetLogger(LogChannels::Book));
}

void BooksConfig::OnJsonRead() {
    try {
        // The map is assigned only once MapByKey has returned, so a duplicate id leaves the former
        // map in place.
        _map = Common::KeyedLookup::MapByKey(Books, [](const Book& book) { return book.Id(); }, "book");
    } catch (const Platform::Core::InvalidOperationException& e) {
        // Turned into a JSON error with the field's path, so callers handle a duplicate id like
        // other malformed input.
        throw Platform::Json::JsonException(e.what(), ".books");
    }
}

} // namespace Quillmoor::Fablegrove::Books

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::ActiveBook);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::BooksConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::BooksState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::SwitchBookRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::SwitchBookResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::ResetBookStateRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::ResetBookStateResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::GetBookDataResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::ProgressBookRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Books::ProgressBookResponse);
