#pragma once

#include <concepts>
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
    // without a value disappears from the map instead of being sent as empty. For values that can hold
    // nothing themselves (an analytics value, an optional), holding nothing counts as none too.
    template <class Map>
    static void SetOrRemoveIfNull(Map& dictionary, const typename Map::key_type& key,
                                  std::optional<typename Map::mapped_type> value) {
        if (value.has_value() && HoldsSomething(*value)) {
            dictionary.insert_or_assign(key, std::move(*value));
        } else {
            dictionary.erase(key);
        }
    }

private:
    template <class T>
    static bool HoldsSomething(const T& value) {
        if constexpr (requires { { value.HasValue() } -> std::convertible_to<bool>; }) {
            return value.HasValue();
        } else if constexpr (requires { { value.has_value() } -> std::convertible_to<bool>; }) {
            return value.has_value();
        } else {
            return true;
        }
    }
};

} // namespace Quillmoor::Fablegrove::Common
