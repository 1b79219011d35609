/*
 * Keeps key and value pairs in a vector, which fixes the iteration order, and adds a hash index
 * from key to vector position once there are more than sixteen entries. Lookups go through
 * IndexOf, which scans the vector while the index is empty and trusts the index otherwise.
 * Insertions search first, append at the end and then call IndexAppended; erasures go through
 * EraseAt, which renumbers the entries that moved. A filled index must therefore cover every entry
 * at its current position.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::Core {

// A map that iterates in insertion order, for dictionaries whose key order must survive a save/load round
// trip. Entries live in a vector; small maps are searched linearly and larger ones get a hash index.
//
// Iterators are vector iterators: an insertion or an erase invalidates them, and a key must not be changed
// through an iterator. Re-assigning an existing key keeps its position; erasing keeps the order of the rest.
// Two maps are equal when they hold the same entries in the same order.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using size_type = std::size_t;
    using container_type = std::vector<value_type>;
    using iterator = typename container_type::iterator;
    using const_iterator = typename container_type::const_iterator;

    OrderedMap() = default;
    // Like std::map, the first of duplicate keys wins.
    OrderedMap(std::initializer_list<value_type> entries) {
        reserve(entries.size());
        for (const auto& entry : entries) {
            insert(entry);
        }
    }

    iterator begin() noexcept { return _items.begin(); }
    iterator end() noexcept { return _items.end(); }
    const_iterator begin() const noexcept { return _items.begin(); }
    const_iterator end() const noexcept { return _items.end(); }
    const_iterator cbegin() const noexcept { return _items.cbegin(); }
    const_iterator cend() const noexcept { return _items.cend(); }

    size_type size() const noexcept { return _items.size(); }
    bool empty() const noexcept { return _items.empty(); }
    void reserve(size_type count) { _items.reserve(count); }
    // Both containers are emptied together: an index left filled would hand out positions into an
    // empty vector.
    void clear() noexcept {
        _items.clear();
        _index.clear();
    }

    iterator find(const K& key) {
        const size_type position = IndexOf(key);
        return position == npos ? end() : begin() + static_cast<std::ptrdiff_t>(position);
    }
    const_iterator find(const K& key) const {
        const size_type position = IndexOf(key);
        return position == npos ? end() : begin() + static_cast<std::ptrdiff_t>(position);
    }
    bool contains(const K& key) const { return IndexOf(key) != npos; }
    size_type count(const K& key) const { return contains(key) ? 1 : 0; }

    V& at(const K& key) {
        const size_type position = IndexOf(key);
        if (position == npos) {
            throw std::out_of_range("OrderedMap::at: key not found");
        }
        return _items[position].second;
    }
    // The cast only shares the lookup and its exception with the overload above, which modifies
    // nothing itself.
    const V& at(const K& key) const { return const_cast<OrderedMap&>(*this).at(key); }

    // A missing key is inserted with a value built from no arguments, so an int starts at 0; V
    // must allow that.
    V& operator[](const K& key) { return try_emplace(key).first->second; }
    V& operator[](K&& key) { return try_emplace(std::move(key)).first->second; }

    std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
    // Moving here is only an offer: when the key already exists, TryEmplace takes nothing and the
    // caller's entry keeps its contents.
    std::pair<iterator, bool> insert(value_type&& entry) {
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        // The key is copied before the search, even if it turns out to be present, so that one
        // implementation can move from it.
        return TryEmplace(K(key), std::forward<Args>(args)...);
    }
    template <class... Args>
    std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
        return TryEmplace(std::move(key), std::forward<Args>(args)...);
    }

    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        return InsertOrAssign(K(key), std::forward<M>(value));
    }
    template <class M>
    std::pair<iterator, bool> insert_or_assign(K&& key, M&& value) {
        return InsertOrAssign(std::move(key), std::forward<M>(value));
    }

    size_type erase(const K& key) {
        const size_type position = IndexOf(key);
        if (position == npos) {
            return 0;
        }
        EraseAt(position);
        return 1;
    }
    // The position must refer to an entry, not to end(). The result is rebuilt from the offset and
    // points at the entry that followed, or is end() after erasing the last one.
    iterator erase(const_iterator position) {
        const auto offset = static_cast<size_type>(position - cbegin());
        EraseAt(offset);
        return begin() + static_cast<std::ptrdiff_t>(offset);
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a._items == b._items; }

private:
    static constexpr size_type npos = static_cast<size_type>(-1);
    // Below this size a linear scan beats hashing and the index stays empty.
    static constexpr size_type IndexThreshold = 16;

    // An empty index means that it is not in use, not that the map is empty, so the scan is the
    // correct answer for small maps.
    size_type IndexOf(const K& key) const {
        if (_index.empty()) {
            for (size_type i = 0; i < _items.size(); ++i) {
                if (KeyEqual{}(_items[i].first, key)) {
                    return i;
                }
            }
            return npos;
        }
        const auto found = _index.find(key);
        return found == _index.end() ? npos : found->second;
    }

    template <class... Args>
    std::pair<iterator, bool> TryEmplace(K&& key, Args&&... args) {
        const size_type position = IndexOf(key);
        if (position != npos) {
            return {begin() + static_cast<std::ptrdiff_t>(position), false};
        }
        // Piecewise construction builds the value in place from the arguments, so V need not be
        // copied and the argument list may be empty.
        _items.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                            std::forward_as_tuple(std::forward<Args>(args)...));
        IndexAppended();
        return {std::prev(end()), true};
    }

    template <class M>
    std::pair<iterator, bool> InsertOrAssign(K&& key, M&& value) {
        const size_type position = IndexOf(key);
        if (position != npos) {
            // Only the value is replaced; the stored key and its position stay, and the key passed
            // in is not moved from.
            _items[position].second = std::forward<M>(value);
            return {begin() + static_cast<std::ptrdiff_t>(position), false};
        }
        _items.emplace_back(std::move(key), std::forward<M>(value));
        IndexAppended();
        return {std::prev(end()), true};
    }

    // Must run after each append. Entries 1 to 16 return at once, the 17th finds the index empty
    // and enters all 17 positions, and from the 18th on only the last entry is added.
    void IndexAppended() {
        if (_items.size() <= IndexThreshold) {
            return;
        }
        if (_index.empty()) {
            _index.reserve(_items.size() * 2);
            for (size_type i = 0; i < _items.size(); ++i) {
                _index.emplace(_items[i].first, i);
            }
        } else {
            _index.emplace(_items.back().first, _items.size() - 1);
        }
    }

    // With 20 entries, erasing position 5 shifts the later ones down by one, and the loop rewrites
    // positions 5 to 18 in the index. Erasing therefore takes time in proportion to the entries
    // behind it.
    void EraseAt(size_type position) {
        if (!_index.empty()) {
            // This has to come before the vector erase, while the key can still be read from its
            // entry.
            _index.erase(_items[position].first);
        }
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(position));
        if (_items.size() <= IndexThreshold) {
            // Dropping from 17 entries to 16 discards the index and returns to scanning; the next
            // append builds it anew.
            _index.clear();
            return;
        }
        for (size_type i = position; i < _items.size(); ++i) {
            _index[_items[i].first] = i;
        }
    }

    container_type _items;
    // Holds its own copies of the keys, so reallocation of the vector does not affect it, and K
    // must be copyable. Hash and KeyEqual must agree: keys that compare equal need equal hashes.
    std::unordered_map<K, size_type, Hash, KeyEqual> _index;
};

} // namespace Platform::Core
