#pragma once

#include "platform/json/Json.h"

#include <memory>

namespace Quillmoor::Fablegrove::Quest {

// The server's answer to a quest delivery: the quest list and the active book after it. Until the quest
// and book records exist, both are held as the JSON the server sent ("quests", a list, and "book", an
// object); either is null when the reply left it out.
class IProgressQuestResult {
public:
    virtual ~IProgressQuestResult() = default;

    virtual std::shared_ptr<const Platform::Json::JsonValue> Quests() const = 0;
    virtual std::shared_ptr<const Platform::Json::JsonValue> Book() const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
