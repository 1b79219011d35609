#pragma once

#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// Which item ids something around the board wants (the quests), so that the board can mark those items.
class IItemApplicationModel {
public:
    virtual ~IItemApplicationModel() = default;

    // The wanted ids changed; raised before any other handler of the change runs.
    Platform::Core::Event<> ItemApplicationStateChanged;

    // An open goal wants the id.
    virtual bool IsApplicable(const std::string& itemId) const = 0;
    // Every id any goal names, met goals included, once each in order of first appearance.
    virtual std::vector<std::string> GetAllApplicableItems() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
