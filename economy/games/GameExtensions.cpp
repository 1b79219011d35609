/*
 * Combines game unlock rewards so that each game ends up with one entry holding its largest
 * minutes and largest tries. MergeDistinct does the combining, and Merge builds on it by insisting
 * that exactly one game remains. The pointer overloads reject null, then forward to the span
 * overloads.
 */
#include "economy/games/GameExtensions.h"

#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"

#include <algorithm>
#include <string>

namespace Quillmoor::Fablegrove::Games {

namespace {

template <class T>
const T& Required(const T* source) {
    if (!source) {
        throw Platform::Core::ArgumentNullException("source");
    }
    return *source;
}

} // namespace

GameUnlockReward GameExtensions::Merge(const std::vector<GameUnlockReward>* source) {
    return Merge(std::span<const GameUnlockReward>(Required(source)));
}

GameUnlockReward GameExtensions::Merge(std::span<const GameUnlockReward> source) {
    const auto merged = MergeDistinct(source);
    if (merged.empty()) {
        throw Platform::Core::ArgumentException("Empty source");
    }
    // The check follows the combining, so repeated entries for one game pass and each conflicting
    // id is listed once.
    if (merged.size() > 1) {
        std::string ids;
        for (const auto& unlock : merged) {
            if (!ids.empty()) {
                ids += ",";
            }
            ids += unlock.GameId();
        }
        throw Platform::Core::ArgumentException("Failed to merge rewards with different game ids: " + ids);
    }
    return merged.front();
}

std::vector<GameUnlockReward> GameExtensions::MergeDistinct(const std::vector<GameUnlockReward>* source) {
    return MergeDistinct(std::span<const GameUnlockReward>(Required(source)));
}

std::vector<GameUnlockReward> GameExtensions::MergeDistinct(std::span<const GameUnlockReward> source) {
    Platform::Core::OrderedMap<std::string, GameUnlockReward> merged;
    for (const auto& unlock : source) {
        // An existing key keeps its place and value, which preserves first-occurrence order.
        auto [entry, added] = merged.try_emplace(unlock.GameId(), unlock);
        if (!added) {
            // The two maxima are taken separately: 30 minutes with 1 try and 10 minutes with 5
            // tries give 30 minutes with 5 tries.
            entry->second = GameUnlockReward::Create(
                unlock.GameId(), std::max(entry->second.TempUnlockMinutes(), unlock.TempUnlockMinutes()),
                std::max(entry->second.TempUnlockTries(), unlock.TempUnlockTries()));
        }
    }
    std::vector<GameUnlockReward> result;
    result.reserve(merged.size());
    for (auto& [id, unlock] : merged) {
        result.push_back(std::move(unlock));
    }
    return result;
}

} // namespace Quillmoor::Fablegrove::Games
