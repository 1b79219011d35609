// The board: its configuration at the log-in, and the validation of the client's batches of board
// operations against the board the server holds for the player's active book.
#include "tools/localserver/Games.h"
#include "tools/localserver/Replay.h"
#include "tools/localserver/resources/Resources.h"

#include <string>

namespace Fablegrove::LocalServer {

namespace {

const Json& RequireMember(const Json& body, const char* name, bool list) {
    const auto member = body.find(name);
    if (member == body.end() || (list ? !member->is_array() : !member->is_object())) {
        throw BadRequest(std::string("\"") + name + "\" is required and must be " + (list ? "a list" : "a cell map"));
    }
    return *member;
}

// PATCH "merge/validate", a ValidateMergeFieldRequest {"startField", "endField", "scenario"}: the batch is
// replayed from "startField", which must be the board the server holds, and must end on "endField".
// Then "endField" is the held board, and the answer is {"fieldState", "balance", "inventory", "quests",
// "book"} and "startedGame" when a bonus level started. A batch that goes another way answers 409 with
// the first diverging operation, and changes nothing.
Reply Validate(Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the validation request");
    const auto& startField = RequireMember(body, "startField", false);
    const auto& endField = RequireMember(body, "endField", false);
    const auto& scenario = RequireMember(body, "scenario", true);

    // Working copies: only a batch that replays cleanly changes the player.
    Json booksSection = call.player->Section("books");
    Json balanceSection = call.player->Section("balance");
    Json inventorySection = call.player->Section("inventory");
    Json gamesSection = call.player->Section("games");
    PlayerBooks books(booksSection, call.world.books);
    Ledger ledger(balanceSection, call.world.balance, call.now);
    Bag bag(inventorySection);

    auto board = books.ActiveBoard();
    const auto claimed = Board::Read(startField, board.Size(), board.Width(), "\"startField\"");
    if (const auto difference = board.FirstDifference(claimed, "held", "in startField")) {
        return Reply::Error(409, "startField is not the board the server holds: " + *difference);
    }
    ReplayWorld world{call.world.boardConfig, board, ledger, bag, books, gamesSection, call.now};
    if (const auto divergence = Replay(scenario, call.player->seed, world)) {
        return Reply::Error(409, "the replay diverges at " + divergence->Text());
    }
    const auto ended = Board::Read(endField, board.Size(), board.Width(), "\"endField\"");
    if (const auto difference = board.FirstDifference(ended, "replayed", "in endField")) {
        return Reply::Error(409, "after the last of " + std::to_string(scenario.size()) +
                                     " operations the replay ends apart from endField: " + *difference);
    }

    // The client's end board carries its charges and timers, which the replay leaves to it.
    books.SetActiveBoard(endField);
    Json reply{{"fieldState", books.Active()["mergeState"]},
               {"balance", ledger.Wire()},
               {"inventory", bag.Wire()},
               {"quests", books.Quests()},
               {"book", books.BookWire()}};
    if (world.startedGame) {
        reply["startedGame"] = *world.startedGame;
        // The bonus level's run, whose won level the games resource pays.
        PlayerGames(gamesSection, call.now).StartRun(*world.startedGame, true);
    }
    call.player->Section("books") = std::move(booksSection);
    call.player->Section("balance") = std::move(balanceSection);
    call.player->Section("inventory") = std::move(inventorySection);
    call.player->Section("games") = std::move(gamesSection);
    auto answer = Reply::Ok(reply);
    answer.note = "player " + call.player->id + ": " + std::to_string(scenario.size()) + " operations replayed";
    return answer;
}

// PUT "merge", the board reset of the debug panel: the active book's board starts again as the book's data
// says, and the answer is {"state": its cells}. The client puts that board in place of its own (which starts
// its next batch there).
Reply Reset(Call& call) {
    Json booksSection = call.player->Section("books");
    PlayerBooks books(booksSection, call.world.books);
    books.SetActiveBoard(books.ActiveData().mergeState);
    Json reply{{"state", books.Active()["mergeState"]}};
    call.player->Section("books") = std::move(booksSection);
    auto answer = Reply::Ok(reply);
    answer.note = "player " + call.player->id + ": board of book " + books.ActiveData().id + " reset";
    return answer;
}

} // namespace

void AddBoardResources(ResourceSetup& setup) {
    setup.router.Add("PATCH", "merge/validate", Access::Player, &Validate);
    setup.router.Add("PUT", "merge", Access::Player, &Reset);
    setup.world.logInParts.push_back(
        [](Call& call, Json& reply) { reply["mergeConfig"] = call.world.boardConfig.Document(); });
}

} // namespace Fablegrove::LocalServer
