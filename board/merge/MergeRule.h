/*
 * One merge rule as a record: JSON reading fills the private fields, and the rest of the board
 * sees them through the getters of the interface.
 */
#pragma once

#include "board/merge/IMergeRule.h"
#include "board/merge/ItemDropVariant.h"
#include "board/merge/ItemState.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

// {"recipe", "result", "extraDropVariants"}.
class MergeRule final : public IMergeRule {
public:
    const std::string& Recipe() const override { return _recipe; }
    // Hands out the rule's own item, not a copy: a change made through this pointer shows in the
    // rule. Null while no result has been set.
    std::shared_ptr<IItemState> Result() const override { return _result; }
    Platform::Core::ReadOnlyList<const IItemDropVariant> ExtraDropVariants() const override {
        return _extraDropVariants;
    }

private:
    std::string _recipe;
    std::shared_ptr<ItemState> _result;
    ItemDropVariantList _extraDropVariants;

    FG_JSON_FIELDS(MergeRule, FG_FIELD_NAMED(_recipe, "recipe"), FG_FIELD_NAMED(_result, "result"),
                   FG_FIELD_NAMED(_extraDropVariants, "extraDropVariants"))
};

} // namespace Quillmoor::Fablegrove::Merge
