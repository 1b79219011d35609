#pragma once

#include "framework/common/extensions/WrappingArithmetic.h"
#include "platform/core/Console.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

namespace Quillmoor::Fablegrove::Common {

namespace WeightedDetail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class E>
concept PointerLike = IsSharedPtr<E>::value || std::is_pointer_v<E>;

template <class E>
concept PointeeHasWeight = PointerLike<E> && requires(const E& e) {
    { e->Weight() } -> std::convertible_to<int32_t>;
};

template <class E>
concept HasWeight = requires(const E& e) {
    { e.Weight() } -> std::convertible_to<int32_t>;
};

template <class E>
concept WeightedElement = PointeeHasWeight<E> || HasWeight<E>;

// A null pointer counts as weight 0, so it is skipped like any other non-positive record.
template <class E>
int32_t WeightOf(const E& element) {
    if constexpr (PointerLike<E>) {
        return element ? static_cast<int32_t>(element->Weight()) : 0;
    } else {
        return static_cast<int32_t>(element.Weight());
    }
}

// What a pick returns: the shared_ptr or raw pointer itself, or the address of a value in the sequence.
template <class Ref>
auto Pick(Ref&& element) {
    using E = std::remove_cvref_t<Ref>;
    if constexpr (PointerLike<E>) {
        return E(element);
    } else {
        return std::addressof(element);
    }
}

template <class R>
using PickResult = decltype(Pick(std::declval<std::ranges::range_reference_t<R>>()));

// Value elements are returned by address, so the sequence must hand out references to them.
template <class R>
concept WeightedRange = std::ranges::forward_range<R> &&
    WeightedElement<std::remove_cvref_t<std::ranges::range_reference_t<R>>> &&
    (PointerLike<std::remove_cvref_t<std::ranges::range_reference_t<R>>> ||
     std::is_lvalue_reference_v<std::ranges::range_reference_t<R>>);

template <class F>
concept RandomRange =
    std::invocable<F&, int32_t, int32_t> && std::convertible_to<std::invoke_result_t<F&, int32_t, int32_t>, int32_t>;

template <class V, class F>
concept ListPick = WeightedRange<V&> && RandomRange<F>;

template <class R, class F>
concept SequencePick = !IsVector<std::remove_cvref_t<R>>::value && WeightedRange<R&> && RandomRange<F>;

template <class R>
int32_t TotalWeight(R& sequence) {
    int32_t total = 0;
    for (const auto& element : sequence) {
        if (auto weight = WeightOf(element); weight > 0) {
            total = WrappingAdd(total, weight);
        }
    }
    return total;
}

// The first positive record whose running sum reaches r. The ">=" (not ">") is shared with the server's
// replay of board draws: the first positive record owns r = 0 .. its weight.
template <class R>
PickResult<R&> Walk(R& sequence, int32_t r, int32_t* index) {
    int32_t running = 0;
    int32_t position = 0;
    for (auto&& element : sequence) {
        if (auto weight = WeightOf(element); weight > 0) {
            running = WrappingAdd(running, weight);
            if (running >= r) {
                if (index) {
                    *index = position;
                }
                return Pick(element);
            }
        }
        ++position;
    }
    return nullptr;
}

template <class L, class F>
PickResult<L&> FromList(L& list, F& getRandomRange, int32_t* index) {
    if (index) {
        *index = -1;
    }
    if (list.empty()) {
        return nullptr;
    }
    const int32_t total = TotalWeight(list);
    if (total <= 0) {
        return nullptr;
    }
    const auto r = static_cast<int32_t>(getRandomRange(0, total));
    Platform::Core::Console::Log("Weighted operation: count=" + std::to_string(list.size()) +
                                 ", totalWeight=" + std::to_string(total) + ", random=" + std::to_string(r));
    return Walk(list, r, index);
}

} // namespace WeightedDetail

// Picks one record by integer weights. `getRandomRange(min, max)` returns an integer in [min, max) and is
// called once per pick, with min 0 and max the total of the positive weights; nothing is drawn when that
// total is 0 or less. Elements may be std::shared_ptr<T>, T* or values with a Weight() member; the result is
// the picked shared_ptr / pointer, or a pointer into the sequence for values, and nullptr when none is picked.
class WeightedExtensions {
public:
    // From a list: also writes the pick to the console and sets `index` to the position, or -1.
    template <class E, class A, class F>
    requires WeightedDetail::ListPick<std::vector<E, A>, F>
    static auto GetWeightedRandom(std::vector<E, A>& weightedList, F&& getRandomRange, int32_t& index) {
        return WeightedDetail::FromList(weightedList, getRandomRange, &index);
    }
    template <class E, class A, class F>
    requires WeightedDetail::ListPick<const std::vector<E, A>, F>
    static auto GetWeightedRandom(const std::vector<E, A>& weightedList, F&& getRandomRange, int32_t& index) {
        return WeightedDetail::FromList(weightedList, getRandomRange, &index);
    }

    template <class E, class A, class F>
    requires WeightedDetail::ListPick<std::vector<E, A>, F>
    static auto GetWeightedRandom(std::vector<E, A>& weightedList, F&& getRandomRange) {
        return WeightedDetail::FromList(weightedList, getRandomRange, nullptr);
    }
    template <class E, class A, class F>
    requires WeightedDetail::ListPick<const std::vector<E, A>, F>
    static auto GetWeightedRandom(const std::vector<E, A>& weightedList, F&& getRandomRange) {
        return WeightedDetail::FromList(weightedList, getRandomRange, nullptr);
    }

    // From any other forward sequence (a span, a list, a filtered view, ...): no console line. Pass a vector
    // as std::span to pick from it this way.
    template <class R, class F>
    requires WeightedDetail::SequencePick<R, F>
    static auto GetWeightedRandom(R&& weightedCollection, F&& getRandomRange) {
        const int32_t total = WeightedDetail::TotalWeight(weightedCollection);
        if (total <= 0) {
            return WeightedDetail::PickResult<R&>(nullptr);
        }
        const auto r = static_cast<int32_t>(getRandomRange(0, total));
        return WeightedDetail::Walk(weightedCollection, r, nullptr);
    }
};

} // namespace Quillmoor::Fablegrove::Common
