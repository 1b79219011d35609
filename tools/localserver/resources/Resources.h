#pragma once

#include "tools/localserver/Router.h"
#include "tools/localserver/World.h"

namespace Fablegrove::LocalServer {

// What a resource group gets when the server starts: it adds its routes, reads its data files from the
// assets folder (a DataError stops the start) and may add members to the log-in reply.
struct ResourceSetup {
    Router& router;
    World& world;
};

void AddAuthResources(ResourceSetup& setup);
void AddPlayerResources(ResourceSetup& setup);
void AddBalanceResources(ResourceSetup& setup);
void AddInventoryResources(ResourceSetup& setup);
void AddRewardResources(ResourceSetup& setup);
void AddPurchaseResources(ResourceSetup& setup);
void AddBoardResources(ResourceSetup& setup);
void AddBuilderResources(ResourceSetup& setup);
void AddConsentResources(ResourceSetup& setup);
void AddBooksResources(ResourceSetup& setup);
void AddGameResources(ResourceSetup& setup);

// Every resource group, in the order they are set up. A new group is one file in this folder and one
// line here.
inline constexpr void (*ResourceGroups[])(ResourceSetup&) = {
    &AddAuthResources,      &AddPlayerResources, &AddBalanceResources,
    &AddInventoryResources, &AddRewardResources, &AddPurchaseResources,
    &AddBoardResources,     &AddBooksResources,   &AddBuilderResources, &AddConsentResources,
    &AddGameResources,
};

} // namespace Fablegrove::LocalServer
