#pragma once

#include "economy/reward/RewardData.h"
#include "framework/balance/CurrencyValue.h"
#include "framework/common/bases/LifeTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Games {

// A mini-game as the selection screen, the hub, its dialogs and the debug panel read it. Levels are 1-based.
class IGame {
public:
    virtual ~IGame() = default;

    // Also the item id of the board's bonus-level item for this game and the key of its state.
    virtual const std::string& Id() const = 0;
    // Permanently unlocked.
    virtual bool IsUnlocked() const = 0;
    virtual const std::string& IconAsset() const = 0;
    // Address of the game's scene; an empty one makes every launch fail.
    virtual const std::string& GameAsset() const = 0;
    // Price of one launch from the selection screen or the retry dialog; none when the catalogue has none.
    virtual const std::optional<Balance::CurrencyValue>& LaunchPrice() const = 0;
    // Position on the selection screen, ascending.
    virtual std::int32_t Priority() const = 0;
    // Paid together with the last level of an ordinary run.
    virtual const Fablegrove::Reward::IRewardData& Reward() const = 0;

    // End of a temporary unlock by time, measured against the game clock; none is the minimum date, an
    // unlock that has already ended.
    virtual const std::optional<Fablegrove::Common::LifeTime>& TempUnlockEnd() const = 0;
    // Launches left of a temporary unlock by tries.
    virtual std::int32_t TempUnlockTries() const = 0;
    // The time unlock has not ended yet, or tries are left.
    virtual bool IsTempUnlocked() const = 0;
    // Neither unlocked nor temporarily unlocked. A time unlock ends by itself, without an event.
    virtual bool IsLocked() const = 0;

    // The reward of one level of the ordinary or the bonus-level table; none when the table has no entry.
    virtual const Fablegrove::Reward::IRewardData* GetLevelReward(std::int32_t level, bool isBonusLevel) const = 0;
    // What the lost dialog shows as still to be won from `level` on: the ordinary levels from `level` up to
    // and including the first that closes a group, in the catalogue's order; for a bonus level just its
    // own reward.
    virtual Fablegrove::Reward::RewardData GetExtendedReward(std::int32_t level, bool isBonusLevel) const = 0;
    // What winning `level` pays: its reward, plus the final reward after the last level of an ordinary run.
    virtual Fablegrove::Reward::RewardData GetWinReward(std::int32_t level, bool isBonusLevel,
                                                        bool isMaxLevel) const = 0;
};

} // namespace Quillmoor::Fablegrove::Games
