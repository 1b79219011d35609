#pragma once

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// A mini-game opened for a while by a reward: for some minutes, for some launches, or both. The client
// never applies it to the games' lock state; the next games data from the server carries it.
class IGameUnlockReward {
public:
    virtual ~IGameUnlockReward() = default;

    virtual const std::string& GameId() const = 0;
    virtual std::int64_t TempUnlockMinutes() const = 0;
    virtual std::int32_t TempUnlockTries() const = 0;
    // Minutes or tries above 0.
    virtual bool IsTempUnlocked() const = 0;
};

} // namespace Quillmoor::Fablegrove::Games
