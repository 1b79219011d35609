/*
 * Adjusts the weights of candidate drops by running each variant through the configured rules,
 * while serving as the lookup those rules' conditions read from. The three public entry points
 * differ only in location and source item, and meet in ApplyKeeperToLocation. That method rebuilds
 * the lineup weights, wraps each variant, then lets each matching rule change the wrapper's
 * weight. Conditions call back into this object during matching, so SetFieldKeeperConfig must have
 * connected them first. Lineups are computed up front, whereas filter counts are filled in on
 * demand and kept until the next application.
 */
#include "economy/fieldkeeper/FieldKeeperService.h"

#include "board/merge/IItemGroup.h"
#include "board/merge/ItemExtensions.h"
#include "framework/common/extensions/WrappingArithmetic.h"

#include <utility>

namespace Quillmoor::Fablegrove::FieldKeeper {

using Common::WrappingAdd;
using Merge::IItemConfig;
using Merge::IItemState;

namespace {

// Looks up with find rather than operator[], so asking about an absent chain adds no entry to the
// map.
std::int32_t WeightOf(const std::unordered_map<std::string, std::int32_t>& weights, const std::string& groupId) {
    const auto found = weights.find(groupId);
    return found == weights.end() ? 0 : found->second;
}

// Adds the same amount to the chain's entry and to the lineup total, which keeps the total equal
// to the wrapped sum of the entries. A chain's first item starts from 0, since operator[] creates
// the entry zeroed.
void AddWeight(std::unordered_map<std::string, std::int32_t>& weights, std::int32_t& sum, const IItemConfig& config,
               std::int32_t weight) {
    auto& entry = weights[config.Group()->Id()];
    entry = WrappingAdd(entry, weight);
    sum = WrappingAdd(sum, weight);
}

} // namespace

FieldKeeperService::FieldKeeperService(std::shared_ptr<Quest::IQuestModel> questModel,
                                       std::shared_ptr<Merge::MergeModel> mergeModel,
                                       std::shared_ptr<Balance::IBalanceModel> balanceModel)
    : _questModel(std::move(questModel)), _mergeModel(std::move(mergeModel)), _balanceModel(std::move(balanceModel)) {}

// Conditions hold plain pointers to this service and its balance model, not shares in them. A
// condition attached to a rule after this call stays unconnected until the config is set again.
// Passing null turns the rules off.
void FieldKeeperService::SetFieldKeeperConfig(std::shared_ptr<FieldKeeperConfig> config) {
    _config = std::move(config);
    if (!_config) {
        return;
    }
    for (const auto& rule : _config->Rules) {
        if (rule && rule->Condition()) {
            rule->Condition()->FieldKeeperCache = this;
            rule->Condition()->BalanceModel = _balanceModel.get();
        }
    }
}

DropVariantList FieldKeeperService::ApplyToMergeExtraDrop(const DropVariantList& dropVariants,
                                                          const IItemState* mergedItem) {
    return ApplyKeeperToLocation(FieldKeeperLocation::MergeExtraDrop, dropVariants, mergedItem);
}

DropVariantList FieldKeeperService::ApplyToBubbleActivate(const DropVariantList& dropVariants,
                                                          const IItemState* bubbleItem) {
    return ApplyKeeperToLocation(FieldKeeperLocation::BubbleActivate, dropVariants, bubbleItem);
}

DropVariantList FieldKeeperService::ApplyToMachineDrop(const DropVariantList& dropVariants) {
    // No source item exists here, so a condition whose rule has a source filter can't match.
    return ApplyKeeperToLocation(FieldKeeperLocation::DropMachine, dropVariants, nullptr);
}

DropVariantList FieldKeeperService::ApplyKeeperToLocation(FieldKeeperLocation location,
                                                          const DropVariantList& dropVariants,
                                                          const IItemState* source) {
    if (!_config || _config->Rules.empty() || dropVariants.empty()) {
        return dropVariants;
    }
    // Must run before any rule is matched, because conditions read the lineups and counts through
    // this object and would otherwise see the board and quests of the previous application.
    ResetCache();
    DropVariantList adjusted;
    adjusted.reserve(dropVariants.size());
    for (const auto& variant : dropVariants) {
        // The wrapper takes the weight changes, so the caller's variant keeps its own weight and
        // the next application starts from it again.
        auto weighted = std::make_shared<AdjustedDropVariant>(variant);
        const auto dropState = weighted->DropState();
        for (const auto& rule : _config->Rules) {
            // A rule without a location filter applies at every location.
            if (!rule || rule->IsSkipped() || (rule->LocationFilter && *rule->LocationFilter != location)) {
                continue;
            }
            if (rule->Condition() &&
                !rule->Condition()->Match(dropState.get(), source, rule->SourceFilter, rule->DropVariantFilter)) {
                continue;
            }
            if (rule->Effect) {
                // Each effect works on the weight left by earlier rules: a weight of 10 under
                // factors 150 and then 50 becomes 15, then 7. Rule order matters because of the
                // truncation.
                rule->Effect->Apply(*weighted);
            }
        }
        adjusted.push_back(std::move(weighted));
    }
    return adjusted;
}

std::int32_t FieldKeeperService::GetFieldLineupWeight(const std::string& groupId) const {
    return WeightOf(_fieldLineupWeightMap, groupId);
}

std::int32_t FieldKeeperService::GetQuestLineupWeight(const std::string& groupId) const {
    return WeightOf(_questLineupWeightMap, groupId);
}

// Rules sharing an equal filter share one board scan per application, as the filter's fields form
// the map key. A count of 0 is cached too, including when there is no board.
std::int32_t FieldKeeperService::GetItemCountForFilter(const FieldKeeperItemFilter& itemFilter) {
    if (const auto cached = _fieldItemCountMap.find(itemFilter); cached != _fieldItemCountMap.end()) {
        return cached->second;
    }
    std::int32_t count = 0;
    if (const auto field = _mergeModel ? _mergeModel->Field() : std::nullopt) {
        for (const auto& item : *field) {
            if (item && itemFilter.Match(item.get(), item->GetConfig().get())) {
                ++count;
            }
        }
    }
    _fieldItemCountMap.emplace(itemFilter, count);
    return count;
}

std::shared_ptr<const IItemConfig> FieldKeeperService::GetConfig(const IItemState* itemState) const {
    if (!itemState) {
        return nullptr;
    }
    if (auto own = itemState->GetConfig()) {
        return own;
    }
    // Stays null when there is no board model to ask.
    std::shared_ptr<const IItemConfig> config;
    if (_mergeModel) {
        _mergeModel->TryGetItemConfig(itemState->Id(), config);
    }
    return config;
}

void FieldKeeperService::ResetCache() {
    _fieldItemCountMap.clear();

    _questLineupWeightMap.clear();
    _questLineupWeightsSum = 0;
    if (const auto quests = _questModel ? _questModel->Quests() : std::nullopt; quests && _mergeModel) {
        for (const auto& quest : *quests) {
            // A null quest yields an empty goal list, so the loop passes over it.
            for (const auto& goal : quest ? quest->Goals() : Platform::Core::ReadOnlyList<const Quest::IGoal>()) {
                std::shared_ptr<const IItemConfig> config;
                // The order of these tests matters: the config is read only after the lookup has
                // succeeded. Negative grades are left out because the grade is used as a shift
                // distance below.
                if (!goal || goal->IsCompleted() || !_mergeModel->TryGetItemConfig(goal->Id(), config) ||
                    config->Grade() < 0) {
                    continue;
                }
                // Only what is still missing counts. A goal of 5 with progress 2 at grade 3 adds 3
                // shifted left by 3, which is 24.
                const auto left = Common::WrappingSubtract(goal->Count(), goal->Progress());
                AddWeight(_questLineupWeightMap, _questLineupWeightsSum, *config,
                          Common::WrappingShiftLeft(left, config->Grade()));
            }
        }
    }

    _fieldLineupWeightMap.clear();
    _fieldLineupWeightsSum = 0;
    if (const auto field = _mergeModel ? _mergeModel->Field() : std::nullopt) {
        for (const auto& item : *field) {
            const auto config = GetConfig(item.get());
            if (!config || config->Grade() < 0 || !Merge::ItemExtensions::IsMergeable(item.get())) {
                continue;
            }
            // Each board item counts once, so a grade 3 item adds 8, as much as two of grade 2.
            AddWeight(_fieldLineupWeightMap, _fieldLineupWeightsSum, *config, Common::WrappingShiftLeft(1, config->Grade()));
        }
    }
}

} // namespace Quillmoor::Fablegrove::FieldKeeper
