#pragma once

#include "board/merge/IMergeRule.h"
#include "platform/core/ReadOnlyList.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// One merge chain.
class IItemGroup {
public:
    virtual ~IItemGroup() = default;

    virtual const std::string& Id() const = 0;
    virtual const std::string& Title() const = 0;
    virtual const std::string& Description() const = 0;
    virtual Platform::Core::ReadOnlyList<const IMergeRule> MergeRules() const = 0;
    // The chain's ids from its first tier to its last.
    virtual const std::vector<std::string>& MergeSequence() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
