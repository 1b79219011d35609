#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

namespace Platform::Engine::Detail {

// Counts the changes that can change what a lookup over the loaded scenes finds: an object or component
// added, removed or destroyed, an object activated or deactivated, moved to another parent, scene or
// sibling place, a component enabled or disabled, a tag changed, a scene loaded. Process-wide; starts at 1.
std::uint64_t StructureVersion() noexcept;
void StructureChanged() noexcept;

// What one lookup found in the current world, and at which structure version.
struct FoundObjects {
    std::uint64_t version = 0;
    // The lookup's own answer (FindObjectsOfType keeps a std::vector<T*>).
    std::shared_ptr<const void> found;
};
// The current world's entry for a lookup of `type` (with or without inactive objects); null without a
// running engine.
FoundObjects* FoundCache(const std::type_info& type, bool includeInactive);

// The answer `find()` gives for a lookup, kept in the current world and found again only once the
// structure has changed since.
template <class Answer, class Find>
Answer CachedLookup(const std::type_info& type, bool includeInactive, const Find& find) {
    auto* cache = FoundCache(type, includeInactive);
    if (cache && cache->found && cache->version == StructureVersion()) {
        return *static_cast<const Answer*>(cache->found.get());
    }
    Answer answer = find();
    if (cache) {
        cache->found = std::make_shared<const Answer>(answer);
        cache->version = StructureVersion();
    }
    return answer;
}

} // namespace Platform::Engine::Detail
