#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Platform::Core {

// A read-only look at a live vector of shared records through one of their interfaces: an owner keeps
// std::vector<std::shared_ptr<Record>> and hands out ReadOnlyList<const IRecord>, so readers see the
// interface and cannot add, remove or replace entries. The list reads the vector at every access (it sees
// later changes) and must not outlive it. Entries come out as shared pointers of the interface type, null
// where the vector holds null.
template <class I>
class ReadOnlyList {
public:
    using value_type = std::shared_ptr<I>;
    using size_type = std::size_t;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<I>;
        using difference_type = std::ptrdiff_t;
        using reference = std::shared_ptr<I>;
        using pointer = void;

        iterator() = default;
        iterator(const ReadOnlyList* list, size_type index) : _list(list), _index(index) {}

        std::shared_ptr<I> operator*() const { return (*_list)[_index]; }
        iterator& operator++() {
            ++_index;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++_index;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a._index == b._index; }

    private:
        const ReadOnlyList* _list = nullptr;
        size_type _index = 0;
    };

    // An empty list that stands for no vector at all.
    ReadOnlyList() = default;

    // Implicit, so an owner returns its vector where a list is asked for.
    template <class T>
    requires std::convertible_to<T*, I*> ReadOnlyList(const std::vector<std::shared_ptr<T>>& items)
        : _items(&items), _size(&SizeOf<T>), _at(&At<T>) {}

    size_type size() const { return _items ? _size(_items) : 0; }
    bool empty() const { return size() == 0; }
    std::shared_ptr<I> operator[](size_type index) const { return _at(_items, index); }
    // As operator[], with an out-of-range error for an index past the end.
    std::shared_ptr<I> at(size_type index) const {
        if (index >= size()) {
            throw std::out_of_range("ReadOnlyList index out of range");
        }
        return (*this)[index];
    }

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

private:
    template <class T>
    static size_type SizeOf(const void* items) {
        return static_cast<const std::vector<std::shared_ptr<T>>*>(items)->size();
    }
    template <class T>
    static std::shared_ptr<I> At(const void* items, size_type index) {
        return (*static_cast<const std::vector<std::shared_ptr<T>>*>(items))[index];
    }

    const void* _items = nullptr;
    size_type (*_size)(const void*) = nullptr;
    std::shared_ptr<I> (*_at)(const void*, size_type) = nullptr;
};

} // namespace Platform::Core
