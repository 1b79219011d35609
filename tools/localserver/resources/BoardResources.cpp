// What the log-in hands the board and the books: the board configuration (board/merge_config.json, the one
// the game ships, unless server/board.json names its own "mergeConfig"), the active book and the bookshelf,
// read from server/board.json. The server keeps no board or book progress of its own yet, so
// every player gets the file's values.
#include "tools/localserver/resources/Resources.h"

#include "tools/localserver/Files.h"

#include <memory>

namespace Fablegrove::LocalServer {

namespace {

struct BoardData {
    Json mergeConfig;
    Json activeBook;
    Json bookshelf;
};

// server/board.json: {["mergeConfig": {...},] "activeBook": {"id", ...}, "bookshelfState": [{"id", ...}]}.
BoardData LoadBoardData(const World& world) {
    const auto file = world.Asset("server/board.json");
    const auto json = ReadJsonFile(file);
    if (!json.is_object()) {
        throw DataError(file.string() + ": must hold one JSON object");
    }
    Json mergeConfig = json.value("mergeConfig", Json());
    if (mergeConfig.is_null()) {
        mergeConfig = ReadJsonFile(world.Asset("board/merge_config.json"));
    }
    BoardData data{std::move(mergeConfig), json.value("activeBook", Json()), json.value("bookshelfState", Json::array())};
    if (!data.mergeConfig.is_object()) {
        throw DataError(file.string() + ": \"mergeConfig\" must be an object");
    }
    if (!data.activeBook.is_null() && !(data.activeBook.is_object() && data.activeBook.value("id", Json()).is_string())) {
        throw DataError(file.string() + ": \"activeBook\" must be an object with a text \"id\"");
    }
    if (!data.bookshelf.is_array()) {
        throw DataError(file.string() + ": \"bookshelfState\" must be a list of books");
    }
    return data;
}

} // namespace

void AddBoardResources(ResourceSetup& setup) {
    auto data = std::make_shared<const BoardData>(LoadBoardData(setup.world));
    setup.world.logInParts.push_back([data](Call&, Json& reply) {
        reply["mergeConfig"] = data->mergeConfig;
        if (!data->activeBook.is_null()) {
            reply["activeBook"] = data->activeBook;
        }
        reply["bookshelfState"] = data->bookshelf;
    });
}

} // namespace Fablegrove::LocalServer
