/*
 * Instantiates the JSON binding of the whole balance and stamps its currency states with a common
 * time.
 */
#include "economy/balance/BalanceState.h"

#include "platform/json/JsonBinding.h"

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Balance::BalanceState);

namespace Quillmoor::Fablegrove::Balance {

void BalanceState::SetUpdateTime(Platform::Core::DateTime updateTime) {
    // Chosen once for all states; UpdateTime itself is not changed.
    const auto stamp = updateTime == Platform::Core::DateTime() ? UpdateTime : updateTime;
    for (auto& [type, state] : CurrencyStates) {
        state.SetUpdateTime(stamp);
    }
}

} // namespace Quillmoor::Fablegrove::Balance
