#pragma once

#include "framework/logging/Log.h"
#include "platform/core/Exceptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

// The lookups of records by their id that the configurations and models build from their lists.
class KeyedLookup {
public:
    template <class Key, class T>
    using Map = std::unordered_map<Key, std::shared_ptr<T>>;

    // The list keyed by `keyOf(record)`. An empty entry, or a key an earlier entry has, is an
    // invalid-operation error naming `kind` ("quest"), so a caller that builds the map before it stores
    // anything keeps what it had.
    template <class T, class KeyOf>
    static auto MapByKey(const std::vector<std::shared_ptr<T>>& list, KeyOf keyOf, std::string_view kind) {
        using Key = std::decay_t<decltype(keyOf(*list.front()))>;
        Map<Key, T> map;
        map.reserve(list.size());
        for (const auto& record : list) {
            if (!record) {
                std::string message = "A list of ";
                message += kind;
                message += "s holds an empty entry";
                throw Platform::Core::InvalidOperationException(message);
            }
            const auto key = keyOf(*record);
            if (!map.try_emplace(key, record).second) {
                std::string message = "Two ";
                message += kind;
                message += "s of one list have the id ";
                message += Text(key);
                throw Platform::Core::InvalidOperationException(message);
            }
        }
        return map;
    }

    // The record of the key; on a miss logs "Failed to get <kind>: <key>" and leaves `found` null.
    template <class Key, class T, class TOut>
    static bool TryGet(const Map<Key, T>& map, const Key& key, std::shared_ptr<TOut>& found, std::string_view kind,
                       const Log& log) {
        if (const auto entry = map.find(key); entry != map.end()) {
            found = entry->second;
            return true;
        }
        found.reset();
        std::string message = "Failed to get ";
        message += kind;
        message += ": ";
        message += Text(key);
        log.Error(message);
        return false;
    }

private:
    static std::string Text(const std::string& key) { return key; }
    template <class Number>
    static std::string Text(Number key) {
        return std::to_string(key);
    }
};

} // namespace Quillmoor::Fablegrove::Common
