#pragma once

#include "framework/common/extensions/KeyedLookup.h"
#include "framework/logging/Log.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillmoor::Fablegrove::Builder::Detail {

// The Builder channel's handle, shared by the records.
const Log& BuilderLog();

template <class T>
using EntityMap = std::unordered_map<std::string, std::shared_ptr<T>>;

// The lookup behind every TryGet of the builder: a miss logs "Failed to get <kind>: <id>" and leaves
// `found` null.
template <class T, class TOut>
bool TryGetEntity(const EntityMap<T>& map, const std::string& id, std::shared_ptr<TOut>& found, std::string_view kind,
                  const Log& log = BuilderLog()) {
    return Common::KeyedLookup::TryGet(map, id, found, kind, log);
}

// The read failure of an entry that cannot be keyed: null or without an id (`id` null or empty), or an id
// that an earlier entry of the list has.
[[noreturn]] void ThrowUnmappable(std::string_view kind, const std::string* id);

// The list keyed by id, in list order. An entry without an id, or an id given twice, is an error, so a
// configuration that holds one fails to read as a whole.
template <class T>
EntityMap<T> MapById(const std::vector<std::shared_ptr<T>>& list, std::string_view kind) {
    EntityMap<T> map;
    map.reserve(list.size());
    for (const auto& entity : list) {
        const std::string* id = entity ? &entity->Id() : nullptr;
        if (!id || id->empty() || !map.try_emplace(*id, entity).second) {
            ThrowUnmappable(kind, id);
        }
    }
    return map;
}

} // namespace Quillmoor::Fablegrove::Builder::Detail
