// The bag of board items.
#include "tools/localserver/resources/Resources.h"

namespace Fablegrove::LocalServer {

namespace {

// GET "inventory": the bag, {"items": [...]}.
Reply GetInventory(Call& call) {
    return Reply::Ok(call.Inventory().Wire());
}

// PUT "inventory": the bag emptied.
Reply ResetInventory(Call& call) {
    auto bag = call.Inventory();
    bag.Clear();
    return Reply::Ok(bag.Wire());
}

// POST "inventory/add-item/{id}": one more of the item; the whole bag.
Reply AddItem(Call& call) {
    auto bag = call.Inventory();
    bag.Add(call.request.Param("id"), 1);
    return Reply::Ok(bag.Wire());
}

} // namespace

void AddInventoryResources(ResourceSetup& setup) {
    setup.router.Add("GET", "inventory", Access::Player, &GetInventory);
    setup.router.Add("PUT", "inventory", Access::Player, &ResetInventory);
    setup.router.Add("POST", "inventory/add-item/{id}", Access::Player, &AddItem);
}

} // namespace Fablegrove::LocalServer
