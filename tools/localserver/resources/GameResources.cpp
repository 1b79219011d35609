// The mini-games: the catalogue (games/games.json), each player's lock states, launches for a price, the
// boosters bought during a run and the rewards of won levels. A bonus level starts with the use of its
// board item in the board's validation (BoardResources.cpp), which starts the run here.
#include "tools/localserver/Games.h"
#include "tools/localserver/resources/Resources.h"

#include <memory>
#include <string>

namespace Fablegrove::LocalServer {

namespace {

const GameEntry& RequireGame(const GameCatalogue& catalogue, const std::string& id) {
    const auto found = catalogue.byId.find(id);
    if (found == catalogue.byId.end()) {
        throw BadRequest("there is no game \"" + id + "\"");
    }
    return found->second;
}

bool RequireBool(const Json& object, const std::string& name) {
    const auto member = object.find(name);
    if (member == object.end() || !member->is_boolean()) {
        throw BadRequest("\"" + name + "\" is required and must be true or false");
    }
    return member->get<bool>();
}

// A positive price {"type", "value"} in the member `name`.
std::pair<Currency, std::int64_t> RequirePrice(const Json& body, const std::string& name) {
    const auto member = body.find(name);
    if (member == body.end()) {
        throw BadRequest("\"" + name + "\" is required");
    }
    RequireObject(*member, "\"" + name + "\"");
    const auto value = RequireInteger(*member, "value");
    if (value <= 0) {
        throw BadRequest("\"" + name + "\" must have a positive \"value\"");
    }
    return {RequireCurrency(*member, "type"), value};
}

// GET "games/states": {"games": {id: {"isUnlocked", "tempUnlockEndTime", "tempUnlockTries"}}} for every
// game of the catalogue, the unlocks of granted rewards counted in.
Reply States(const GameCatalogue& catalogue, Call& call) {
    PlayerGames games(call.player->Section("games"), call.now);
    Json states = Json::object();
    for (const auto& [id, game] : catalogue.byId) {
        states[id] = games.StateOf(game).Wire();
    }
    return Reply::Ok(Json{{"games", states}});
}

// PATCH "games/launch/{id}", no body: takes the launch price, uses up one try of a game open only by tries
// and starts a run; {"balance", "game"}. A locked game, one without a price or a player short of it gets {}.
Reply Launch(const GameCatalogue& catalogue, Call& call) {
    const auto& game = RequireGame(catalogue, call.request.Param("id"));
    PlayerGames games(call.player->Section("games"), call.now);
    if (games.IsLocked(game)) {
        return Reply::Refused("game " + game.id + " is locked");
    }
    if (!game.launchPrice) {
        return Reply::Refused("game " + game.id + " has no launch price");
    }
    auto ledger = call.Balance();
    if (!ledger.TrySpend(game.launchPrice->first, game.launchPrice->second)) {
        return Reply::Refused(std::string("not enough ") + NameOf(game.launchPrice->first) + " to launch " + game.id);
    }
    auto state = games.StateOf(game);
    if (state.tempUnlockTries > 0 && !state.isUnlocked) {
        --state.tempUnlockTries;
    }
    games.SetState(game.id, state);
    games.StartRun(game.id, false);
    auto reply = Reply::Ok(Json{{"balance", ledger.Wire()}, {"game", state.Wire()}});
    reply.note = "launched " + game.id;
    return reply;
}

// POST "games/apply-booster" {"price": {"type", "value"}}: takes the positive price of a booster during a
// run; {"balance"}. Outside a run, or short of the price, {}.
Reply ApplyBooster(Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the booster request");
    const auto [currency, value] = RequirePrice(body, "price");
    PlayerGames games(call.player->Section("games"), call.now);
    if (!games.CurrentRun()) {
        return Reply::Refused("no game is being played");
    }
    auto ledger = call.Balance();
    if (!ledger.TrySpend(currency, value)) {
        return Reply::Refused(std::string("not enough ") + NameOf(currency) + " for a booster");
    }
    return Reply::Ok(Json{{"balance", ledger.Wire()}});
}

// PATCH "games/complete-level" {"gameId", "level", "isBonusLevel", "isMaxLevel"}: a won level of the run
// being played pays its reward (and the game's reward after its last ordinary level); {"balance",
// "inventory"}. The level must follow the last one won in the run; a bonus level and the last level end
// the run. Outside such a run, {}.
Reply CompleteLevel(const GameCatalogue& catalogue, Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the level completion");
    const auto& game = RequireGame(catalogue, RequireText(body, "gameId"));
    const auto level = RequireInteger(body, "level");
    if (level < 1) {
        throw BadRequest("\"level\" must be 1 or more");
    }
    const bool isBonusLevel = RequireBool(body, "isBonusLevel");
    const bool isMaxLevel = RequireBool(body, "isMaxLevel");
    if (isMaxLevel && !isBonusLevel && level < game.LastLevel()) {
        throw BadRequest("level " + std::to_string(level) + " is not the last level of " + game.id);
    }
    PlayerGames games(call.player->Section("games"), call.now);
    auto run = games.CurrentRun();
    if (!run || run->gameId != game.id || run->isBonusLevel != isBonusLevel) {
        return Reply::Refused("no " + std::string(isBonusLevel ? "bonus level" : "run") + " of " + game.id +
                              " is being played");
    }
    if (level <= run->lastLevel) {
        return Reply::Refused("level " + std::to_string(level) + " of " + game.id + " was won already");
    }
    auto ledger = call.Balance();
    auto bag = call.Inventory();
    const auto& table = isBonusLevel ? game.bonusLevels : game.levels;
    if (const auto reward = table.find(level); reward != table.end()) {
        reward->second.GrantTo(ledger, bag, call.player->Section("games"), call.now);
    }
    if (isMaxLevel && !isBonusLevel && game.reward) {
        game.reward->GrantTo(ledger, bag, call.player->Section("games"), call.now);
    }
    run->lastLevel = level;
    games.SetRun(isBonusLevel || isMaxLevel ? std::nullopt : run);
    auto reply = Reply::Ok(RewardResult(ledger, bag));
    reply.note = "won level " + std::to_string(level) + " of " + game.id;
    return reply;
}

// POST "games/unlock" {"gameId", "isUnlocked", "tempUnlockMinutes", "tempUnlockTries"}, a debug resource:
// opens the game for some minutes (above 0), sets its tries (0 or more) and its permanent flag; a game
// unlocked for good stays as it is. {"isUnlocked", "tempUnlockEndTime", "tempUnlockTries"}.
Reply Unlock(const GameCatalogue& catalogue, Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the unlock request");
    const auto& game = RequireGame(catalogue, RequireText(body, "gameId"));
    const bool isUnlocked = RequireBool(body, "isUnlocked");
    const auto minutes = IntegerOr(body, "tempUnlockMinutes", 0);
    const auto tries = IntegerOr(body, "tempUnlockTries", 0);
    PlayerGames games(call.player->Section("games"), call.now);
    auto state = games.StateOf(game);
    if (!state.isUnlocked) {
        if (minutes > 0) {
            state.tempUnlockEnd = call.now + minutes * 60 * 1000;
        }
        if (tries >= 0) {
            state.tempUnlockTries = static_cast<std::int32_t>(tries);
        }
        state.isUnlocked = isUnlocked;
        games.SetState(game.id, state);
    }
    return Reply::Ok(state.Wire());
}

} // namespace

void AddGameResources(ResourceSetup& setup) {
    auto catalogue = std::make_shared<const GameCatalogue>(GameCatalogue::Load(setup.world.Asset("games/games.json")));
    setup.router.Add("GET", "games", Access::Player, [catalogue](Call&) { return Reply::Ok(catalogue->document); });
    setup.router.Add("GET", "games/states", Access::Player,
                     [catalogue](Call& call) { return States(*catalogue, call); });
    setup.router.Add("PATCH", "games/launch/{id}", Access::Player,
                     [catalogue](Call& call) { return Launch(*catalogue, call); });
    setup.router.Add("POST", "games/apply-booster", Access::Player, &ApplyBooster);
    setup.router.Add("PATCH", "games/complete-level", Access::Player,
                     [catalogue](Call& call) { return CompleteLevel(*catalogue, call); });
    setup.router.Add("POST", "games/unlock", Access::Player,
                     [catalogue](Call& call) { return Unlock(*catalogue, call); });
}

} // namespace Fablegrove::LocalServer
