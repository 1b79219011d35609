#pragma once

#include "economy/balance/CurrencyState.h"
#include "framework/balance/CurrencyType.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"

#include <map>

namespace Quillmoor::Fablegrove::Balance {

// Every currency state at once: what the server sends and what the balance predicts.
struct BalanceState {
    Platform::Core::DateTime UpdateTime;
    std::map<CurrencyType, CurrencyState> CurrencyStates;

    // Stamps every state with `updateTime`, or with this balance's own UpdateTime when it is the default.
    void SetUpdateTime(Platform::Core::DateTime updateTime);

    FG_JSON_FIELDS(BalanceState, FG_FIELD(UpdateTime), FG_FIELD(CurrencyStates))
};

} // namespace Quillmoor::Fablegrove::Balance
