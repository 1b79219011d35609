/*
 * Derives the id order of a merge chain from its rules. BuildMergeSequence starts at the first
 * rule, walks back with RecipeMaking, reverses what it found and walks on with ResultOf. The
 * sequence is rebuilt from nothing on each call, so it has to run again after the rules change.
 */
#include "board/merge/ItemGroup.h"

#include <algorithm>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

namespace {

bool ResultIs(const MergeRule& rule, const std::string& id) {
    return rule.Result() && rule.Result()->Id() == id;
}

// The recipe of the first rule that makes `id`, or none.
const std::string* RecipeMaking(const MergeRuleList& rules, const std::string& id) {
    for (const auto& rule : rules) {
        if (rule && ResultIs(*rule, id)) {
            return &rule->Recipe();
        }
    }
    return nullptr;
}

// The result id of the first rule that takes `id`, or none (also when that rule has no result).
const std::string* ResultOf(const MergeRuleList& rules, const std::string& id) {
    for (const auto& rule : rules) {
        if (rule && rule->Recipe() == id) {
            return rule->Result() ? &rule->Result()->Id() : nullptr;
        }
    }
    return nullptr;
}

} // namespace

Platform::Core::ReadOnlyList<const IMergeRule> ItemGroup::MergeRules() const {
    if (!_mergeRules) {
        // An absent rule list reads as an empty one here; Rules() keeps the two apart.
        return {};
    }
    return *_mergeRules;
}

void ItemGroup::BuildMergeSequence() {
    _mergeSequence.clear();
    if (!_mergeRules || _mergeRules->empty() || !_mergeRules->front()) {
        return;
    }
    const MergeRuleList& rules = *_mergeRules;
    const MergeRule& first = *rules.front();
    const std::string* firstResult = first.Result() ? &first.Result()->Id() : nullptr;
    const auto holds = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };

    std::vector<std::string> backwards;
    // With the rules B to C, A to B and C to D, this loop collects B, A, which reverses to A, B;
    // the second loop then adds C and D. The pointers refer to strings held by the rules, so
    // growing the vectors does not invalidate them.
    for (const std::string* id = &first.Recipe();
         id && !id->empty() && !holds(backwards, *id) && !(firstResult && *id == *firstResult);
         id = RecipeMaking(rules, *id)) {
        backwards.push_back(*id);
    }
    _mergeSequence.assign(backwards.rbegin(), backwards.rend());
    for (const std::string* id = firstResult; id && !id->empty() && !holds(_mergeSequence, *id);
         id = ResultOf(rules, *id)) {
        _mergeSequence.push_back(*id);
    }
}

} // namespace Quillmoor::Fablegrove::Merge
