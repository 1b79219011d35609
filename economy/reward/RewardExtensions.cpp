/*
 * Checks whether a reward holds anything and merges several into one. Both short Merge overloads
 * lead to the span version, which joins the lists of each kind in source order and then lets
 * MergeDistinct combine entries with equal keys. The source rewards are left unchanged.
 */
#include "economy/reward/RewardExtensions.h"

#include "board/merge/ItemExtensions.h"
#include "economy/balance/BalanceExtensions.h"
#include "economy/games/GameExtensions.h"
#include "platform/core/Exceptions.h"

namespace Quillmoor::Fablegrove::Reward {

namespace {

// An absent list adds nothing. For items this copies shared pointers, not the ItemValue objects.
template <class T>
void Append(std::vector<T>& to, const std::optional<std::vector<T>>& list) {
    if (list) {
        to.insert(to.end(), list->begin(), list->end());
    }
}

} // namespace

// A list that is present but empty doesn't count as content.
bool RewardExtensions::Exists(const IRewardData* reward) {
    return reward && (reward->HasCurrency() || reward->HasItems() || reward->HasGameUnlock());
}

RewardData RewardExtensions::Merge(std::span<const IRewardData* const> source) {
    IRewardData::CurrencyList currencies;
    IRewardData::GameUnlockList unlocks;
    IRewardData::ItemList items;
    for (const auto* reward : source) {
        if (!reward) {
            throw Platform::Core::ArgumentNullException("source");
        }
        Append(currencies, reward->Currency());
        Append(unlocks, reward->GameUnlock());
        Append(items, reward->Items());
    }
    // Energy 5 from one reward and Energy 10 from another become a single Energy 15 entry.
    return RewardData(Balance::BalanceExtensions::MergeDistinct(currencies),
                      Games::GameExtensions::MergeDistinct(unlocks),
                      Fablegrove::Merge::ItemExtensions::MergeDistinct(items));
}

RewardData RewardExtensions::Merge(std::initializer_list<const IRewardData*> source) {
    return Merge(std::span<const IRewardData* const>(source.begin(), source.size()));
}

RewardData RewardExtensions::Merge(const IRewardData& first, const IRewardData& second) {
    return Merge({&first, &second});
}

} // namespace Quillmoor::Fablegrove::Reward
