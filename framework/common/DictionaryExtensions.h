#pragma once

#include <optional>
#include <utility>

namespace Quillmoor::Fablegrove::Common {

// Map helpers several features share. They take any map with size(), find(), erase(key),
// insert_or_assign() and iteration over (key, value) pairs: std::map, std::unordered_map, OrderedMap.
class DictionaryExtensions {
public:
    // Same size, same keys and, for each key of `first`, values equal by their operator== (for optional
    // values two empty ones are equal and an empty one differs from any value).
    template <class First, class Second>
    static bool Equal(const First& first, const Second& second) {
        if (first.size() != second.size()) {
            return false;
        }
        // Keys are unique and the sizes match, so finding every key of `first` in `second` is the key-set
        // comparison; a missing key is a difference like an unequal value.
        for (const auto& [key, value] : first) {
            const auto other = second.find(key);
            if (other == second.end() || !(value == other->second)) {
                return false;
            }
        }
        return true;
    }

    // Sets the entry when there is a value and removes the key when there is none, so that a statistic
    // without a value disappears from the map instead of being sent as empty.
    template <class Map>
    static void SetOrRemoveIfNull(Map& dictionary, const typename Map::key_type& key,
                                  std::optional<typename Map::mapped_type> value) {
        if (value.has_value()) {
            dictionary.insert_or_assign(key, std::move(*value));
        } else {
            dictionary.erase(key);
        }
    }
};

} // namespace Quillmoor::Fablegrove::Common
