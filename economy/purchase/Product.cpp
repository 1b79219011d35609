/*
 * Works out a product's store id on first use and turns its fractional price into a whole amount.
 * The store id is cached in a mutable member where empty means not worked out yet, so both setters
 * that feed it clear it.
 */
#include "economy/purchase/Product.h"

#include <cmath>
#include <limits>

namespace Quillmoor::Fablegrove::Purchase {

void Product::SetId(std::string id) {
    _id = std::move(id);
    _storeSpecificId.clear();
}

void Product::SetStoreSpecificIds(std::optional<std::map<std::string, std::string>> storeSpecificIds) {
    _storeSpecificIds = std::move(storeSpecificIds);
    _storeSpecificId.clear();
}

const std::string& Product::StoreSpecificId() const {
    if (_storeSpecificId.empty()) {
        const auto found = _storeSpecificIds ? _storeSpecificIds->find(AppStoreName)
                                             : std::map<std::string, std::string>::const_iterator{};
        // The map is tested first because without one the iterator belongs to no container and
        // must not be compared.
        _storeSpecificId = _storeSpecificIds && found != _storeSpecificIds->end() ? found->second : _id;
    }
    return _storeSpecificId;
}

std::int64_t Product::Value() const {
    return RoundUpPrice(_priceValue);
}

std::int64_t Product::RoundUpPrice(double price) {
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (std::isnan(price)) {
        return 0;
    }
    const double up = std::ceil(price);
    // 2^63 is exactly representable; anything at or beyond it would not convert.
    constexpr double limit = 9223372036854775808.0;
    if (up >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // The lower end itself, -2^63, fits and is converted normally.
    if (up < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(up);
}

} // namespace Quillmoor::Fablegrove::Purchase
