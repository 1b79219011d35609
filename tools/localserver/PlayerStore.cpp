/*
 * Serves players and device links from memory, backed by a folder of JSON files. The constructor
 * locks the folder before it reads the device links; a player's file is read when Find first asks
 * for it, and later calls get the same object from the map. Changes arrive as a working copy,
 * which SaveIfChanged compares with the cached player, writes to disk and then copies into the
 * cache. Pointers from Find lead into that cache, so they end with Delete.
 */
#include "tools/localserver/PlayerStore.h"

#include "tools/localserver/Files.h"
#include "tools/localserver/Random.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Fablegrove::LocalServer {

namespace {
constexpr const char* DevicesFile = "devices.json";
constexpr const char* PlayersFolder = "players";

// Ids name files, so only ids this server could have made are ever turned into a path.
bool IsPlayerId(const std::string& id) {
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (char c : id) {
        // Neither a dot nor a slash passes, so an id like "../devices" never reaches FileOf
        // through Find or Delete.
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}
} // namespace

Json& Player::Section(const std::string& name) {
    auto& section = sections[name];
    // Indexing inserts a null under a missing name, which this turns into an object; a stored
    // value of another kind, such as a list, is replaced too.
    if (!section.is_object()) {
        section = Json::object();
    }
    return section;
}

Json Player::ToJson() const {
    Json json{{"playerId", id}, {"seed", seed}};
    for (const auto& [name, section] : sections) {
        json[name] = section;
    }
    return json;
}

PlayerStore::PlayerStore(std::filesystem::path dataDir) : _folder(std::move(dataDir)) {
    std::error_code error;
    std::filesystem::create_directories(_folder / PlayersFolder, error);
    if (error) {
        throw DataError(_folder.string() + ": the data folder cannot be made: " + error.message());
    }
    const auto lockPath = _folder / "server.lock";
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after this server ends.
    _lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lock < 0) {
        throw DataError(lockPath.string() + ": cannot be opened: " + std::strerror(errno));
    }
    // LOCK_NB makes a second server fail at once instead of waiting. The lock goes with the
    // descriptor, so a leftover server.lock file blocks nobody.
    if (::flock(_lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(_lock);
        _lock = -1;
        throw DataError(_folder.string() + ": another server is using this data folder");
    }
    // A constructor that throws gets no destructor call, so the descriptor has to be closed here
    // before the error goes on.
    try {
        const auto devices = _folder / DevicesFile;
        if (std::filesystem::exists(devices)) {
            const auto json = ReadJsonFile(devices);
            if (!json.is_object()) {
                throw DataError(devices.string() + ": must hold one JSON object");
            }
            for (const auto& [device, player] : json.items()) {
                if (player.is_string()) {
                    _devices[device] = player.get<std::string>();
                }
            }
        }
    } catch (...) {
        ::close(_lock);
        throw;
    }
}

PlayerStore::~PlayerStore() {
    if (_lock >= 0) {
        ::close(_lock);
    }
}

std::filesystem::path PlayerStore::FileOf(const std::string& id) const {
    return _folder / PlayersFolder / (id + ".json");
}

Player* PlayerStore::Find(const std::string& id) {
    if (auto it = _players.find(id); it != _players.end()) {
        return it->second.get();
    }
    if (!IsPlayerId(id)) {
        return nullptr;
    }
    const auto file = FileOf(id);
    if (!std::filesystem::exists(file)) {
        return nullptr;
    }
    const auto json = ReadJsonFile(file);
    const auto owner = json.find("playerId");
    const auto seed = json.find("seed");
    // The order matters: each iterator is compared with end() before it is dereferenced. Matching
    // "playerId" against the id also refuses a file copied under another player's name.
    if (!json.is_object() || owner == json.end() || *owner != id || seed == json.end() ||
        !seed->is_number_integer()) {
        throw DataError(file.string() + ": must hold one JSON object with this \"playerId\" and a \"seed\"");
    }
    auto player = std::make_unique<Player>(Player{id, seed->get<std::int32_t>(), {}});
    for (const auto& [name, section] : json.items()) {
        if (name != "playerId" && name != "seed") {
            player->sections[name] = section;
        }
    }
    return _players.emplace(id, std::move(player)).first->second.get();
}

Player* PlayerStore::FindByDevice(const std::string& deviceId) {
    auto it = _devices.find(deviceId);
    // A link whose player file is gone gives null, just like an unknown device.
    return it == _devices.end() ? nullptr : Find(it->second);
}

Player& PlayerStore::Create() {
    std::string id;
    do {
        // Ten bytes make 20 hex digits, so the id has 22 characters, all of which IsPlayerId
        // accepts.
        id = "p-" + RandomHex(10);
    } while (_players.count(id) > 0 || std::filesystem::exists(FileOf(id)));
    auto player = std::make_unique<Player>(Player{id, RandomSeed(), {}});
    auto& created = *_players.emplace(id, std::move(player)).first->second;
    Save(created);
    return created;
}

void PlayerStore::LinkDevice(const std::string& deviceId, const std::string& playerId) {
    auto& linked = _devices[deviceId];
    if (linked != playerId) {
        linked = playerId;
        SaveDevices();
    }
}

void PlayerStore::SaveIfChanged(const Player& working) {
    auto stored = _players.find(working.id);
    if (stored != _players.end() && *stored->second == working) {
        return;
    }
    // If the write throws, the cache still holds the old state, so a retry with the same copy
    // counts as changed.
    Save(working);
    // Assigning into the existing object keeps pointers handed out by Find valid.
    if (stored != _players.end()) {
        *stored->second = working;
    } else {
        _players.emplace(working.id, std::make_unique<Player>(working));
    }
}

void PlayerStore::Save(const Player& player) {
    WriteFileAtomically(FileOf(player.id), ToText(player.ToJson(), 2));
}

void PlayerStore::Delete(const std::string& id) {
    bool unlinked = false;
    for (auto it = _devices.begin(); it != _devices.end();) {
        if (it->second == id) {
            it = _devices.erase(it);
            unlinked = true;
        } else {
            ++it;
        }
    }
    if (unlinked) {
        SaveDevices();
    }
    _players.erase(id);
    // The id may be arbitrary text, so it is checked before it becomes a path to remove.
    if (IsPlayerId(id)) {
        std::error_code ignored;
        std::filesystem::remove(FileOf(id), ignored);
    }
}

void PlayerStore::SaveDevices() {
    Json devices = Json::object();
    for (const auto& [device, player] : _devices) {
        devices[device] = player;
    }
    WriteFileAtomically(_folder / DevicesFile, ToText(devices, 2));
}

} // namespace Fablegrove::LocalServer
