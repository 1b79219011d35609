// Rewards granted by id (a link from a campaign).
#include "tools/localserver/Rewards.h"
#include "tools/localserver/resources/Resources.h"

#include "tools/localserver/Files.h"

#include <map>
#include <memory>
#include <string>

namespace Fablegrove::LocalServer {

namespace {

using Catalogue = std::map<std::string, Reward>;

// server/rewards.json: an object from reward id to its RewardData.
Catalogue LoadCatalogue(const std::filesystem::path& file) {
    const auto json = ReadJsonFile(file);
    if (!json.is_object()) {
        throw DataError(file.string() + ": must hold an object from reward ids to rewards");
    }
    Catalogue rewards;
    for (const auto& [id, reward] : json.items()) {
        try {
            rewards.emplace(id, Reward::Read(reward));
        } catch (const RequestError& e) {
            throw DataError(file.string() + ": reward \"" + id + "\": " + e.what());
        }
    }
    return rewards;
}

bool Contains(const Json& list, const std::string& id) {
    for (const auto& entry : list) {
        if (entry == id) {
            return true;
        }
    }
    return false;
}

// GET "rewards/{id}": grants the reward once per player and answers a GetRewardResponse {"balance",
// "inventory", "reward"}; an unknown id, or one the player has claimed already, gets {}.
Reply ClaimReward(const Catalogue& rewards, Call& call) {
    const auto& id = call.request.Param("id");
    const auto reward = rewards.find(id);
    if (reward == rewards.end()) {
        return Reply::Refused("no reward " + id);
    }
    auto& claimed = call.player->Section("rewards")["claimed"];
    if (!claimed.is_array()) {
        claimed = Json::array();
    }
    if (Contains(claimed, id)) {
        return Reply::Refused("reward " + id + " claimed already");
    }
    auto ledger = call.Balance();
    auto bag = call.Inventory();
    reward->second.GrantTo(ledger, bag, call.player->Section("games"), call.now);
    claimed.push_back(id);
    auto result = RewardResult(ledger, bag);
    result["reward"] = reward->second.wire;
    return Reply::Ok(result);
}

} // namespace

void AddRewardResources(ResourceSetup& setup) {
    auto rewards = std::make_shared<const Catalogue>(LoadCatalogue(setup.world.Asset("server/rewards.json")));
    setup.router.Add("GET", "rewards/{id}", Access::Player,
                     [rewards](Call& call) { return ClaimReward(*rewards, call); });
}

} // namespace Fablegrove::LocalServer
