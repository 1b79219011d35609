// What the log-in hands the builder: its configuration (builder/config.json, the locations with their
// milestones and blocks) and the player's progress, which starts on the first location with nothing
// built. The builder's own resources are not served yet, so the progress never moves on.
#include "tools/localserver/resources/Resources.h"

#include "tools/localserver/Files.h"

#include <memory>
#include <set>
#include <string>

namespace Fablegrove::LocalServer {

namespace {

Json LoadBuilderConfig(const World& world) {
    const auto file = world.Asset("builder/config.json");
    auto json = ReadJsonFile(file);
    const auto locations = json.is_object() ? json.value("locations", Json()) : Json();
    if (!locations.is_array() || locations.empty()) {
        throw DataError(file.string() + ": must hold an object with a non-empty list \"locations\"");
    }
    std::set<std::string> ids;
    for (const auto& location : locations) {
        const auto id = location.is_object() ? location.value("id", Json()) : Json();
        if (!id.is_string() || id.get<std::string>().empty()) {
            throw DataError(file.string() + ": every location needs a text \"id\"");
        }
        if (!ids.insert(id.get<std::string>()).second) {
            throw DataError(file.string() + ": two locations have the id \"" + id.get<std::string>() + "\"");
        }
    }
    return json;
}

} // namespace

void AddBuilderResources(ResourceSetup& setup) {
    auto config = std::make_shared<const Json>(LoadBuilderConfig(setup.world));
    setup.world.logInParts.push_back([config](Call& call, Json& reply) {
        auto& progress = call.player->Section("builder");
        if (!progress.contains("activeLocation")) {
            progress["activeLocation"] = Json{{"id", (*config)["locations"][0]["id"]},
                                              {"milestones", Json::object()},
                                              {"isRewardCollected", false}};
        }
        reply["builderConfig"] = *config;
        reply["builderState"] = progress;
    });
}

} // namespace Fablegrove::LocalServer
