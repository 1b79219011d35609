#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
#include <random>
#include <ranges>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

// Sequence helpers several features share.
class EnumerableExtensions {
public:
    // Order-insensitive equality that counts duplicates: (1, 2, 2) equals (2, 1, 2) but not (1, 1, 2).
    // Elements are sorted by operator< and compared with operator==.
    template <std::ranges::input_range First, std::ranges::input_range Second>
    static bool Equal(const First& first, const Second& second) {
        std::vector<std::ranges::range_value_t<const First&>> a(std::ranges::begin(first), std::ranges::end(first));
        std::vector<std::ranges::range_value_t<const Second&>> b(std::ranges::begin(second), std::ranges::end(second));
        if (a.size() != b.size()) {
            return false;
        }
        std::ranges::sort(a);
        std::ranges::sort(b);
        return std::ranges::equal(a, b);
    }

    // The elements in a random order, drawn anew on every call: each element gets a random key from the
    // shared generator and the elements are ordered by it.
    template <std::ranges::input_range Source>
    static std::vector<std::ranges::range_value_t<const Source&>> Shuffle(const Source& source) {
        using Value = std::ranges::range_value_t<const Source&>;
        std::vector<std::pair<int, Value>> keyed;
        std::uniform_int_distribution<int> key(0, INT_MAX - 1);
        for (auto&& element : source) {
            keyed.emplace_back(key(SharedRandom()), element);
        }
        std::ranges::stable_sort(keyed, {}, &std::pair<int, Value>::first);
        std::vector<Value> result;
        result.reserve(keyed.size());
        for (auto& entry : keyed) {
            result.push_back(std::move(entry.second));
        }
        return result;
    }

    // One general-purpose generator for every shuffle, seeded by the system and never by the game.
    static std::mt19937& SharedRandom();
};

} // namespace Quillmoor::Fablegrove::Common
