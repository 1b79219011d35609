// The player's currencies: the ledger's part of the log-in reply and the debug resource "balance".
#include "tools/localserver/resources/Resources.h"

namespace Fablegrove::LocalServer {

namespace {

// PUT "balance": every currency back to its default; the new BalanceState.
Reply ResetBalance(Call& call) {
    auto ledger = call.Balance();
    ledger.Reset();
    return Reply::Ok(ledger.Wire());
}

// POST "balance", a CurrencyValue {"type", "value"}: adds the value (negative: takes it); the new
// BalanceState, or {} when the player has too little to take it.
Reply AdjustBalance(Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the currency value");
    const auto currency = RequireCurrency(body, "type");
    const auto value = RequireInteger(body, "value");
    auto ledger = call.Balance();
    if (value < 0 && !ledger.TrySpend(currency, -value)) {
        return Reply::Refused(std::string("not enough ") + NameOf(currency));
    }
    ledger.Grant(currency, value);
    return Reply::Ok(ledger.Wire());
}

} // namespace

void AddBalanceResources(ResourceSetup& setup) {
    setup.world.logInParts.push_back([](Call& call, Json& reply) {
        reply["balanceConfig"] = call.world.balance.config;
        reply["balanceState"] = call.Balance().Wire();
    });
    setup.router.Add("PUT", "balance", Access::Player, &ResetBalance);
    setup.router.Add("POST", "balance", Access::Player, &AdjustBalance);
}

} // namespace Fablegrove::LocalServer
