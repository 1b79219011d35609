// The product catalogue, the store's layout and purchases for game currency.
#include "tools/localserver/Files.h"
#include "tools/localserver/Rewards.h"
#include "tools/localserver/resources/Resources.h"

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Fablegrove::LocalServer {

namespace {

// What a purchase needs to know of one catalogue entry, read once at start. When isVirtual is
// false, ReadProduct leaves currency and price at their defaults, so they mean nothing until
// isVirtual has been checked.
struct Product {
    // Sold for game currency; the others are paid in real money, through the app store, never here.
    bool isVirtual = false;
    Currency currency = Currency::Energy;
    // The price rounded up to a whole amount, as the client charges it.
    std::int64_t price = 0;
    // Empty when the entry has no reward or a null one; buying such a product only takes the
    // price.
    std::optional<Reward> reward;
};

struct Catalogue {
    // The files' documents, answered as they are.
    Json products;
    Json store;
    // Built from products, one entry per id; it serves both the check of the store's entries and
    // the lookup of a purchase.
    std::map<std::string, Product> byId;
};

// Takes the price type as a number or as text in any case: 1, "1" and "Virtual" give true; 0, "0"
// and "Real" give false. Other text is an error.
bool IsVirtual(const Json& priceType) {
    if (priceType.is_number_integer()) {
        return priceType.get<int>() == 1;
    }
    if (!priceType.is_string()) {
        throw BadRequest("\"priceType\" must be real or virtual");
    }
    auto text = priceType.get<std::string>();
    for (auto& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold for non-ASCII bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (text != "real" && text != "virtual" && text != "0" && text != "1") {
        throw BadRequest("\"priceType\" must be real or virtual");
    }
    return text == "virtual" || text == "1";
}

// Reports a bad entry as BadRequest although no request is involved; LoadCatalogue catches it and
// adds the file and the product id.
Product ReadProduct(const Json& json) {
    RequireObject(json, "a product");
    Product product;
    const auto priceType = json.find("priceType");
    // An entry without a price type counts as sold for real money.
    product.isVirtual = priceType != json.end() && IsVirtual(*priceType);
    if (product.isVirtual) {
        product.currency = RequireCurrency(json, "currencyType");
        const auto price = json.find("priceValue");
        // The order matters: the member must exist before it is read, and be a number before
        // get<double> is called. A price of 0 passes.
        if (price == json.end() || !price->is_number() || !std::isfinite(price->get<double>()) ||
            price->get<double>() < 0) {
            throw BadRequest("a virtual product needs a \"priceValue\" of 0 or more");
        }
        // Rounds up, so 4.2 becomes 5 while 4.0 stays 4.
        product.price = static_cast<std::int64_t>(std::ceil(price->get<double>()));
    }
    if (const auto reward = json.find("reward"); reward != json.end() && !reward->is_null()) {
        // Parsing the reward here makes a malformed one stop the start instead of failing a
        // player's purchase later.
        product.reward = Reward::Read(*reward);
    }
    return product;
}

// A store category as "energy" or "hard" (any case) or its number, 0 or 1.
void RequireStoreCategory(const Json& object, const std::string& name) {
    const auto found = object.find(name);
    if (found != object.end() && found->is_number_integer()) {
        const auto number = found->get<std::int64_t>();
        if (number == 0 || number == 1) {
            return;
        }
    } else if (found != object.end() && found->is_string()) {
        auto text = found->get<std::string>();
        for (auto& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (text == "energy" || text == "hard") {
            return;
        }
    }
    // A missing member, a wrong type and an unknown value such as 2 or "gems" all end up here.
    throw BadRequest("\"" + name + "\" must be the category energy or hard");
}

// The store's layout: entries {"productId", "category", "title", "iconAsset", "priority"} of products the
// catalogue has, and categories {"type", "name", "priority"}.
void CheckStore(const Json& store, const std::map<std::string, Product>& products) {
    // at() and the loop rely on LoadCatalogue having checked that both lists exist.
    for (const auto& item : store.at("items")) {
        RequireObject(item, "a store entry");
        const auto productId = RequireText(item, "productId");
        if (!products.contains(productId)) {
            throw BadRequest("the entry of \"" + productId + "\" names no product of the catalogue");
        }
        RequireStoreCategory(item, "category");
        // The results of these calls are dropped; they are made only for the error they raise on a
        // bad member.
        RequireText(item, "title");
        RequireText(item, "iconAsset");
        RequireInteger(item, "priority");
    }
    for (const auto& category : store.at("categories")) {
        RequireObject(category, "a store category");
        RequireStoreCategory(category, "type");
        RequireText(category, "name");
        RequireInteger(category, "priority");
    }
}

// config/products.json: the list of Product; config/store.json: the StoreConfig {"items", "categories"}.
Catalogue LoadCatalogue(const World& world) {
    // Products are read before the store, because CheckStore looks up each entry's productId in
    // byId.
    Catalogue catalogue;
    const auto productsFile = world.Asset("config/products.json");
    catalogue.products = ReadJsonFile(productsFile);
    if (!catalogue.products.is_array()) {
        throw DataError(productsFile.string() + ": must hold a list of products");
    }
    for (const auto& json : catalogue.products) {
        // Declared outside the try so that the catch can name the product; it is still empty there
        // if reading the id itself failed.
        std::string id;
        try {
            id = RequireText(RequireObject(json, "a product"), "id");
            // emplace keeps the first product and returns false for a repeated id, which turns a
            // duplicate into an error instead of silently ignoring it.
            if (!catalogue.byId.emplace(id, ReadProduct(json)).second) {
                throw BadRequest("two products have this id");
            }
        } catch (const RequestError& e) {
            throw DataError(productsFile.string() + ": product \"" + id + "\": " + e.what());
        }
    }
    const auto storeFile = world.Asset("config/store.json");
    catalogue.store = ReadJsonFile(storeFile);
    // is_object comes first because value() throws on anything but an object. A missing list
    // becomes a null Json, which fails is_array like a list of the wrong type.
    if (!catalogue.store.is_object() || !catalogue.store.value("items", Json()).is_array() ||
        !catalogue.store.value("categories", Json()).is_array()) {
        throw DataError(storeFile.string() + ": must hold an object with the lists \"items\" and \"categories\"");
    }
    try {
        CheckStore(catalogue.store, catalogue.byId);
    } catch (const RequestError& e) {
        throw DataError(storeFile.string() + ": " + e.what());
    }
    return catalogue;
}

// PATCH "purchases", a ProcessVirtualPurchaseRequest {"productId"}: takes the price, grants the reward and
// answers {"balance", "inventory"}; {} when the player has too little. A product that is unknown or paid
// in real money cannot be bought here (400).
Reply Purchase(const Catalogue& catalogue, Call& call) {
    const auto body = call.request.JsonBody();
    RequireObject(body, "the purchase request");
    const auto productId = RequireText(body, "productId");
    const auto found = catalogue.byId.find(productId);
    if (found == catalogue.byId.end()) {
        throw BadRequest("there is no product \"" + productId + "\"");
    }
    const auto& product = found->second;
    if (!product.isVirtual) {
        throw BadRequest("product \"" + productId + "\" is paid in real money, not in game currency");
    }
    auto ledger = call.Balance();
    // The price is taken before anything is granted, so a player who is short leaves here without
    // the reward.
    if (!ledger.TrySpend(product.currency, product.price)) {
        return Reply::Refused(std::string("not enough ") + NameOf(product.currency) + " for " + productId);
    }
    auto bag = call.Inventory();
    if (product.reward) {
        // The reward goes into the same ledger the price was taken from, so the balance in the
        // reply reflects both.
        product.reward->GrantTo(ledger, bag, call.player->Section("games"), call.now);
    }
    auto reply = Reply::Ok(RewardResult(ledger, bag));
    reply.note = "bought " + productId;
    return reply;
}

} // namespace

// The files are read once, at start, so edits to them need a restart. Each handler holds a share
// of the catalogue, which keeps it alive after this function returns; being const, it can't be
// changed by a request.
void AddPurchaseResources(ResourceSetup& setup) {
    auto catalogue = std::make_shared<const Catalogue>(LoadCatalogue(setup.world));
    setup.router.Add("GET", "purchases/products", Access::Player,
                     [catalogue](Call&) { return Reply::Ok(catalogue->products); });
    setup.router.Add("GET", "purchases/configs", Access::Player,
                     [catalogue](Call&) { return Reply::Ok(catalogue->store); });
    setup.router.Add("PATCH", "purchases", Access::Player,
                     [catalogue](Call& call) { return Purchase(*catalogue, call); });
}

} // namespace Fablegrove::LocalServer
