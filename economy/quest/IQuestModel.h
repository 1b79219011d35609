#pragma once

#include "board/merge/IItemValue.h"
#include "platform/core/Event.h"
#include "platform/core/ReadOnlyList.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::Quest {

// A quest's goal: an item id, how many items it needs (Count) and how many were delivered.
class IGoal : public Merge::IItemValue {
public:
    virtual std::int32_t Progress() const = 0;
    // Progress reached Count.
    virtual bool IsCompleted() const = 0;
};

// A quest of the active book as other features read it.
class IQuest {
public:
    virtual ~IQuest() = default;

    virtual std::int32_t Id() const = 0;
    // What the book gains when the quest is completed; only a value above 0 counts.
    virtual std::int32_t ParentProgress() const = 0;
    virtual Platform::Core::ReadOnlyList<const IGoal> Goals() const = 0;
    // Every goal completed; a quest without goals is.
    virtual bool IsCompleted() const = 0;
    // Some goal of the id is still open.
    virtual bool IsCandidate(const std::string& itemId) const = 0;
};

// The current quests (those of the active book) as the board, the field keeper, the hints and the quest
// views read them.
class IQuestModel {
public:
    virtual ~IQuestModel() = default;

    Platform::Core::Event<> DataChanged;
    Platform::Core::Event<const IQuest&> QuestProgressed;

    // A quest list was set.
    virtual bool Exists() const = 0;
    // None until a quest list was set.
    virtual std::optional<Platform::Core::ReadOnlyList<const IQuest>> Quests() const = 0;
    // Some current quest has an open goal for the id.
    virtual bool IsCandidate(const std::string& itemId) const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
