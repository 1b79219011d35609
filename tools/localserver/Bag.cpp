/*
 * Keeps a bag as entries in a JSON section that the caller owns, so a change lands in that section
 * at once and Wire returns the same object. The section must outlive the Bag.
 */
#include "tools/localserver/Bag.h"

#include <algorithm>
#include <limits>

namespace Fablegrove::LocalServer {

Bag::Bag(Json& section) : _section(section) {
    // An "items" member that is absent or not a list is replaced by an empty list, which the loops
    // below rely on.
    if (!_section["items"].is_array()) {
        _section["items"] = Json::array();
    }
}

void Bag::Add(const std::string& itemId, std::int32_t count) {
    for (auto& item : _section["items"]) {
        if (item.value("id", std::string()) == itemId) {
            // The client holds a count in 32 bits; a bag past that stays full rather than unreadable.
            const std::int64_t total = item.value("count", std::int64_t{0}) + count;
            item["count"] = std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max());
            return;
        }
    }
    _section["items"].push_back(Json{{"id", itemId}, {"count", count}});
}

bool Bag::TryTake(const std::string& itemId) {
    auto& items = _section["items"];
    for (auto item = items.begin(); item != items.end(); ++item) {
        // An entry at 0 or less is passed over, so a later entry with the same id can still supply
        // one.
        if (item->value("id", std::string()) != itemId || item->value("count", std::int64_t{0}) <= 0) {
            continue;
        }
        const auto left = item->value("count", std::int64_t{0}) - 1;
        if (left == 0) {
            items.erase(item);
        } else {
            (*item)["count"] = left;
        }
        return true;
    }
    return false;
}

void Bag::Clear() {
    _section["items"] = Json::array();
}

} // namespace Fablegrove::LocalServer
