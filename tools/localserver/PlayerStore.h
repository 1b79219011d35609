#pragma once

#include "tools/localserver/Json.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Fablegrove::LocalServer {

// One player's whole state: the id, the board seed and one section per resource group ("balance",
// "inventory", ...), each read and written by its group alone. The file is one JSON object holding
// "playerId", "seed" and the sections by name.
struct Player {
    std::string id;
    std::int32_t seed = 0;
    // A map, so a section stays where it is while another one is added.
    std::map<std::string, Json> sections;

    // The group's section, made an empty object when it is missing (a new player, or a file written before
    // the group existed).
    Json& Section(const std::string& name);

    Json ToJson() const;
    friend bool operator==(const Player&, const Player&) = default;
};

// The data folder:
//   players/<id>.json   one file per player, written after every request that changed it
//   devices.json        which device id belongs to which player
//   server.lock         held while a server uses the folder
// Every file is replaced atomically. A file that cannot be read is reported and left untouched.
class PlayerStore {
public:
    // Makes the folder when it is missing and takes its lock; a DataError when it cannot be used or
    // another server holds it.
    explicit PlayerStore(std::filesystem::path dataDir);
    ~PlayerStore();
    PlayerStore(const PlayerStore&) = delete;
    PlayerStore& operator=(const PlayerStore&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }

    // The player, read from the folder the first time; null when there is none. A file that cannot be
    // read is a DataError, every time, until someone mends it.
    Player* Find(const std::string& id);
    Player* FindByDevice(const std::string& deviceId);
    // A new player with a fresh id and board seed, saved.
    Player& Create();
    void LinkDevice(const std::string& deviceId, const std::string& playerId);
    // Writes a working copy of a player found here when it differs from what is stored; what is kept in
    // memory changes only once the file has been written.
    void SaveIfChanged(const Player& working);
    // Removes the player's file and device links.
    void Delete(const std::string& id);

private:
    std::filesystem::path FileOf(const std::string& id) const;
    void Save(const Player& player);
    void SaveDevices();

    std::filesystem::path _folder;
    int _lock = -1;
    std::map<std::string, std::string> _devices;
    std::map<std::string, std::unique_ptr<Player>> _players;
};

} // namespace Fablegrove::LocalServer
