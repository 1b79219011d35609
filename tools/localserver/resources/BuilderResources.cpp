// The builder: its configuration (builder/config.json, the locations in the order of play with their
// milestones and blocks) and each player's progress on the active location. The log-in hands out both; a
// block is built for its price, its milestone's blocks one milestone after another; a built location's
// reward is collected once and the player moves on to the next location, or stays on the last one with its
// reward collected.
#include "tools/localserver/Files.h"
#include "tools/localserver/Rewards.h"
#include "tools/localserver/resources/Resources.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Fablegrove::LocalServer {

namespace {

struct BlockRule {
    std::string id;
    Currency currency = Currency::Star;
    std::int64_t price = 0;
    std::optional<Reward> reward;
};

struct MilestoneRule {
    std::string id;
    std::vector<BlockRule> blocks;
    std::optional<Reward> reward;
};

struct LocationRule {
    std::string id;
    std::vector<MilestoneRule> milestones;
    std::optional<Reward> reward;
};

struct BuilderRules {
    // The file's document, answered as it is.
    Json wire;
    std::vector<LocationRule> locations;

    const LocationRule* Find(const std::string& id) const {
        for (const auto& location : locations) {
            if (location.id == id) {
                return &location;
            }
        }
        return nullptr;
    }
    const LocationRule* After(const LocationRule& location) const {
        for (std::size_t i = 0; i + 1 < locations.size(); ++i) {
            if (&locations[i] == &location) {
                return &locations[i + 1];
            }
        }
        return nullptr;
    }
};

std::optional<Reward> ReadOptionalReward(const Json& json) {
    const auto reward = json.find("reward");
    if (reward == json.end() || reward->is_null()) {
        return std::nullopt;
    }
    return Reward::Read(*reward);
}

// The entries of `json[member]`, each an object with an id unique among them.
std::vector<std::pair<std::string, const Json*>> ReadList(const Json& json, const std::string& member,
                                                         const std::string& what) {
    std::vector<std::pair<std::string, const Json*>> entries;
    const auto list = json.find(member);
    if (list == json.end() || list->is_null()) {
        return entries;
    }
    if (!list->is_array()) {
        throw BadRequest("\"" + member + "\" must be a list");
    }
    std::set<std::string> ids;
    for (const auto& entry : *list) {
        const auto id = RequireText(RequireObject(entry, what), "id");
        if (id.empty()) {
            throw BadRequest("every " + what + " needs a non-empty \"id\"");
        }
        if (!ids.insert(id).second) {
            throw BadRequest("two " + what + "s have the id \"" + id + "\"");
        }
        entries.emplace_back(id, &entry);
    }
    return entries;
}

BuilderRules LoadBuilderRules(const World& world) {
    const auto file = world.Asset("builder/config.json");
    BuilderRules rules;
    rules.wire = ReadJsonFile(file);
    std::string where;
    try {
        RequireObject(rules.wire, "the builder configuration");
        for (const auto& [locationId, locationJson] : ReadList(rules.wire, "locations", "location")) {
            where = "location \"" + locationId + "\": ";
            LocationRule location{locationId, {}, ReadOptionalReward(*locationJson)};
            for (const auto& [milestoneId, milestoneJson] : ReadList(*locationJson, "milestones", "milestone")) {
                where = "location \"" + locationId + "\", milestone \"" + milestoneId + "\": ";
                MilestoneRule milestone{milestoneId, {}, ReadOptionalReward(*milestoneJson)};
                for (const auto& [blockId, blockJson] : ReadList(*milestoneJson, "blocks", "block")) {
                    where = "location \"" + locationId + "\", block \"" + blockId + "\": ";
                    const auto price = blockJson->value("buildPrice", Json());
                    RequireObject(price, "\"buildPrice\"");
                    BlockRule block{blockId, RequireCurrency(price, "type"), RequireInteger(price, "value"),
                                    ReadOptionalReward(*blockJson)};
                    if (block.price < 0) {
                        throw BadRequest("a build price cannot be negative");
                    }
                    milestone.blocks.push_back(std::move(block));
                }
                location.milestones.push_back(std::move(milestone));
            }
            rules.locations.push_back(std::move(location));
        }
    } catch (const RequestError& e) {
        throw DataError(file.string() + ": " + where + e.what());
    }
    if (rules.locations.empty()) {
        throw DataError(file.string() + ": must hold an object with a non-empty list \"locations\"");
    }
    return rules;
}

// A LocationState as the client reads it: {"id", "milestones": {id: {"blocks": {id: {"isCompleted"}}}},
// "isRewardCollected"}.
Json FreshLocation(const std::string& id) {
    return Json{{"id", id}, {"milestones", Json::object()}, {"isRewardCollected", false}};
}

// The player's builder section, {"activeLocation": LocationState}; a player without one starts on the
// first location with nothing built.
Json& ActiveLocation(const BuilderRules& rules, Call& call) {
    auto& progress = call.player->Section("builder");
    if (!progress.contains("activeLocation") || !progress["activeLocation"].is_object()) {
        progress["activeLocation"] = FreshLocation(rules.locations.front().id);
    }
    return progress["activeLocation"];
}

bool IsBuilt(const Json& state, const std::string& milestoneId, const std::string& blockId) {
    const auto milestones = state.value("milestones", Json::object());
    const auto milestone = milestones.value(milestoneId, Json::object());
    const auto blocks = milestone.value("blocks", Json::object());
    return blocks.value(blockId, Json::object()).value("isCompleted", false);
}

bool IsBuilt(const Json& state, const MilestoneRule& milestone) {
    for (const auto& block : milestone.blocks) {
        if (!IsBuilt(state, milestone.id, block.id)) {
            return false;
        }
    }
    return true;
}

bool IsBuilt(const Json& state, const LocationRule& location) {
    for (const auto& milestone : location.milestones) {
        if (!IsBuilt(state, milestone)) {
            return false;
        }
    }
    return true;
}

void Grant(const std::optional<Reward>& reward, Ledger& ledger, Bag& bag, Call& call) {
    if (reward) {
        reward->GrantTo(ledger, bag, call.player->Section("games"), call.now);
    }
}

// A request about the player's active location: the body with its "locationId", the location's rules (a 400
// for an id the configuration lacks) and the player's state of it; none when another location is active.
struct ActiveRequest {
    Json body;
    std::string locationId;
    const LocationRule* location = nullptr;
    Json* state = nullptr;
};

ActiveRequest ReadActiveRequest(const BuilderRules& rules, Call& call, const std::string& what) {
    ActiveRequest request;
    request.body = call.request.JsonBody();
    RequireObject(request.body, what);
    request.locationId = RequireText(request.body, "locationId");
    request.location = rules.Find(request.locationId);
    if (!request.location) {
        throw BadRequest("there is no location \"" + request.locationId + "\"");
    }
    auto& state = ActiveLocation(rules, call);
    if (state.value("id", std::string()) == request.locationId) {
        request.state = &state;
    }
    return request;
}

Reply NotActive(const std::string& locationId) {
    return Reply::Refused("location " + locationId + " is not the active one");
}

// PATCH "builder/block", a CompleteBlockRequest {"locationId", "milestoneId", "blockId"}: takes the price,
// marks the block built, grants its reward (and its milestone's when that is now built) and answers
// {"activeLocation", "balance"}; {} when the block cannot be built now (another location is active, an
// earlier milestone is still open, the block is built already, or the player has too little).
Reply CompleteBlock(const BuilderRules& rules, Call& call) {
    const auto request = ReadActiveRequest(rules, call, "the block request");
    const auto& locationId = request.locationId;
    const auto milestoneId = RequireText(request.body, "milestoneId");
    const auto blockId = RequireText(request.body, "blockId");
    if (!request.state) {
        return NotActive(locationId);
    }
    const auto* location = request.location;
    auto& state = *request.state;
    const MilestoneRule* milestone = nullptr;
    for (const auto& candidate : location->milestones) {
        if (candidate.id == milestoneId) {
            milestone = &candidate;
            break;
        }
        if (!IsBuilt(state, candidate)) {
            return Reply::Refused("milestone " + candidate.id + " comes before " + milestoneId);
        }
    }
    if (!milestone) {
        throw BadRequest("location \"" + locationId + "\" has no milestone \"" + milestoneId + "\"");
    }
    const BlockRule* block = nullptr;
    for (const auto& candidate : milestone->blocks) {
        if (candidate.id == blockId) {
            block = &candidate;
        }
    }
    if (!block) {
        throw BadRequest("milestone \"" + milestoneId + "\" has no block \"" + blockId + "\"");
    }
    if (IsBuilt(state, milestoneId, blockId)) {
        return Reply::Refused("block " + blockId + " is built already");
    }
    auto ledger = call.Balance();
    if (!ledger.TrySpend(block->currency, block->price)) {
        return Reply::Refused(std::string("not enough ") + NameOf(block->currency) + " for block " + blockId);
    }
    state["milestones"][milestoneId]["blocks"][blockId]["isCompleted"] = true;
    auto bag = call.Inventory();
    Grant(block->reward, ledger, bag, call);
    if (IsBuilt(state, *milestone)) {
        Grant(milestone->reward, ledger, bag, call);
    }
    auto reply = Reply::Ok(Json{{"activeLocation", state}, {"balance", ledger.Wire()}});
    reply.note = "built " + locationId + "/" + milestoneId + "/" + blockId;
    return reply;
}

// PATCH "builder/location", a CollectLocationRewardsRequest {"locationId"}: grants the built location's
// reward once and answers {"balance", "inventory", "activeLocation"}: the next location, fresh, or the last
// location with its reward collected. {} when the location is not the active one, not built yet or its
// reward was collected.
Reply CollectLocation(const BuilderRules& rules, Call& call) {
    const auto request = ReadActiveRequest(rules, call, "the location request");
    const auto& locationId = request.locationId;
    if (!request.state) {
        return NotActive(locationId);
    }
    const auto* location = request.location;
    auto& state = *request.state;
    if (state.value("isRewardCollected", false)) {
        return Reply::Refused("the reward of " + locationId + " was collected already");
    }
    if (!IsBuilt(state, *location)) {
        return Reply::Refused("location " + locationId + " is not built yet");
    }
    auto ledger = call.Balance();
    auto bag = call.Inventory();
    Grant(location->reward, ledger, bag, call);
    if (const auto* next = rules.After(*location)) {
        state = FreshLocation(next->id);
    } else {
        state["isRewardCollected"] = true;
    }
    auto json = RewardResult(ledger, bag);
    json["activeLocation"] = state;
    auto reply = Reply::Ok(json);
    reply.note = "collected " + locationId;
    return reply;
}

// PUT "builder", a ResetBuilderStateRequest {"locationId"}: the player starts again on that location, or on
// the first one without an id, with nothing built; answers the bare BuilderState.
Reply ResetBuilder(const BuilderRules& rules, Call& call) {
    const auto body = call.request.body.empty() ? Json::object() : call.request.JsonBody();
    RequireObject(body, "the reset request");
    const auto locationId = OptionalText(body, "locationId").value_or(std::string());
    const auto* location = locationId.empty() ? &rules.locations.front() : rules.Find(locationId);
    if (!location) {
        throw BadRequest("there is no location \"" + locationId + "\"");
    }
    auto& progress = call.player->Section("builder");
    progress["activeLocation"] = FreshLocation(location->id);
    auto reply = Reply::Ok(progress);
    reply.note = "reset to " + location->id;
    return reply;
}

} // namespace

void AddBuilderResources(ResourceSetup& setup) {
    auto rules = std::make_shared<const BuilderRules>(LoadBuilderRules(setup.world));
    setup.world.logInParts.push_back([rules](Call& call, Json& reply) {
        ActiveLocation(*rules, call);
        reply["builderConfig"] = rules->wire;
        reply["builderState"] = call.player->Section("builder");
    });
    setup.router.Add("GET", "builder", Access::Player, [rules](Call& call) {
        ActiveLocation(*rules, call);
        return Reply::Ok(Json{{"config", rules->wire}, {"state", call.player->Section("builder")}});
    });
    setup.router.Add("PUT", "builder", Access::Player, [rules](Call& call) { return ResetBuilder(*rules, call); });
    setup.router.Add("PATCH", "builder/block", Access::Player,
                     [rules](Call& call) { return CompleteBlock(*rules, call); });
    setup.router.Add("PATCH", "builder/location", Access::Player,
                     [rules](Call& call) { return CollectLocation(*rules, call); });
}

} // namespace Fablegrove::LocalServer
