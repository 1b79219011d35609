#pragma once

#include "board/merge/IItemGroup.h"
#include "board/merge/ItemDropVariant.h"
#include "board/merge/MergeRule.h"
#include "platform/core/OrderedMap.h"
#include "platform/json/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

using MergeRuleList = std::vector<std::shared_ptr<MergeRule>>;

// One merge chain: {"id", "title", "description", "mergeRules", "defaultBubbleDropVariants",
// "bubbleDropVariants", "mergeSequence"}. The merge sequence is worked out from the rules after every read;
// a sequence in the text is replaced.
class ItemGroup final : public IItemGroup {
public:
    const std::string& Id() const override { return _id; }
    const std::string& Title() const override { return _title; }
    const std::string& Description() const override { return _description; }
    Platform::Core::ReadOnlyList<const IMergeRule> MergeRules() const override;
    const std::vector<std::string>& MergeSequence() const override { return _mergeSequence; }

    // Absent when the text has none, which the catalogue refuses.
    const std::optional<MergeRuleList>& Rules() const { return _mergeRules; }
    // What a bubble of any id of the chain turns into; absent when the chain does not say.
    const std::optional<ItemDropVariantList>& DefaultBubbleDropVariants() const { return _defaultBubbleDropVariants; }
    // What a bubble of one given id turns into, by id.
    const std::optional<Platform::Core::OrderedMap<std::string, ItemDropVariantList>>& BubbleDropVariants() const {
        return _bubbleDropVariants;
    }

    // The chain through the first rule: back from its recipe along the rules whose result is the id so far,
    // then on from its result along the rules whose recipe is the id so far, the first fitting rule in list
    // order at every step. Rules off that chain add nothing. A walk stops at an id the sequence already
    // holds (the first rule's result is kept for the walk on), so rules that run in a circle end.
    void BuildMergeSequence();
    void OnJsonRead() { BuildMergeSequence(); }

private:
    std::string _id;
    std::string _title;
    std::string _description;
    std::optional<MergeRuleList> _mergeRules;
    std::optional<ItemDropVariantList> _defaultBubbleDropVariants;
    std::optional<Platform::Core::OrderedMap<std::string, ItemDropVariantList>> _bubbleDropVariants;
    std::vector<std::string> _mergeSequence;

    FG_JSON_FIELDS(ItemGroup, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_title, "title"),
                   FG_FIELD_NAMED(_description, "description"), FG_FIELD_NAMED(_mergeRules, "mergeRules"),
                   FG_FIELD_NAMED(_defaultBubbleDropVariants, "defaultBubbleDropVariants"),
                   FG_FIELD_NAMED(_bubbleDropVariants, "bubbleDropVariants"),
                   FG_FIELD_NAMED(_mergeSequence, "mergeSequence"))
};

} // namespace Quillmoor::Fablegrove::Merge
