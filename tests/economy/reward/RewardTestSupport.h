#pragma once

#include "economy/reward/IRewardData.h"
#include "platform/json/Json.h"

#include <string>

namespace Quillmoor::Fablegrove::Reward::Testing {

// A reward as compact text: "Hard 2, Star 1 | bomb x1 | orangery 30m 2t" (the item part left empty when
// there are unlocks but no items); an absent list reads like an empty one.
inline std::string Describe(const IRewardData& reward) {
    const auto join = [](std::string& list, const std::string& entry) {
        if (!list.empty()) {
            list += ", ";
        }
        list += entry;
    };
    std::string text;
    for (const auto& currency : reward.Currency().value_or(IRewardData::CurrencyList{})) {
        std::string entry(Platform::Json::EnumToString(currency.Type()));
        entry += " ";
        entry += std::to_string(currency.Value());
        join(text, entry);
    }
    std::string items;
    for (const auto& item : reward.Items().value_or(IRewardData::ItemList{})) {
        std::string entry = item->Id();
        entry += " x";
        entry += std::to_string(item->Count());
        join(items, entry);
    }
    std::string unlocks;
    for (const auto& unlock : reward.GameUnlock().value_or(IRewardData::GameUnlockList{})) {
        std::string entry = unlock.GameId();
        entry += " ";
        entry += std::to_string(unlock.TempUnlockMinutes());
        entry += "m ";
        entry += std::to_string(unlock.TempUnlockTries());
        entry += "t";
        join(unlocks, entry);
    }
    if (!items.empty() || !unlocks.empty()) {
        text += " | ";
        text += items;
    }
    if (!unlocks.empty()) {
        text += " | ";
        text += unlocks;
    }
    return text;
}

} // namespace Quillmoor::Fablegrove::Reward::Testing
