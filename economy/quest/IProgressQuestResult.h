#pragma once

#include "economy/books/Book.h"
#include "economy/quest/Quest.h"

#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Quest {

// The server's answer to a quest delivery: the active book's quest list and the book after it. Either is
// none when the reply left it out.
class IProgressQuestResult {
public:
    virtual ~IProgressQuestResult() = default;

    virtual const std::optional<QuestList>& Quests() const = 0;
    virtual std::shared_ptr<Books::Book> Book() const = 0;
};

} // namespace Quillmoor::Fablegrove::Quest
