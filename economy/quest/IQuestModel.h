#pragma once

#include "economy/quest/IQuest.h"
#include "platform/core/Event.h"
#include "platform/core/ReadOnlyList.h"

#include <memory>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Quest {

// The quests of the active book as views, hints and tutorials read them. Every change is announced after
// it happened.
class IQuestModel {
public:
    virtual ~IQuestModel() = default;

    // A new quest list.
    Platform::Core::Event<> DataChanged;
    // The goal progress of this quest changed.
    Platform::Core::Event<std::shared_ptr<const IQuest>> QuestProgressed;

    // A quest list has been set.
    virtual bool Exists() const = 0;
    // In the server's order; none before the first list.
    virtual std::optional<Platform::Core::ReadOnlyList<const IQuest>> Quests() const = 0;
    // Some current quest has an open goal for the id.
    virtual bool IsCandidate(const std::string& itemId) const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
