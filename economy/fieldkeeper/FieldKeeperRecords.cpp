/*
 * Holds the tests and effects from which field keeper rules are made. A condition first checks the
 * source item and the drop variant against optional filters, and the derived ones then add a limit
 * on lineup weight, currency or item count. An effect changes the weight of an adjusted variant.
 * Conditions read the board through a shared cache and the balance through a model, both set from
 * outside before matching. A rule keeps its condition both as an object and as JSON, and marks
 * itself skipped when the JSON cannot be read.
 */
#include "economy/fieldkeeper/FieldKeeperRecords.h"

#include "board/merge/IItemGroup.h"
#include "framework/common/extensions/WrappingArithmetic.h"
#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"

#include <exception>
#include <limits>

namespace Quillmoor::Fablegrove::FieldKeeper {

using Merge::IItemConfig;
using Merge::IItemState;

namespace {

// A missing bound accepts everything, even an item without a config. A set bound needs a config
// with a grade of 0 or more and includes its own value: from 3 to 5 accepts 3 and 5 but not 6.
bool WithinGrade(const IItemConfig* config, const std::optional<std::int32_t>& bound, bool lower) {
    if (!bound) {
        return true;
    }
    if (!config || config->Grade() < 0) {
        return false;
    }
    return lower ? config->Grade() >= *bound : config->Grade() <= *bound;
}

} // namespace

// Every criterion that is set must hold, so a filter with none set matches any item except null.
bool FieldKeeperItemFilter::Match(const IItemState* item, const IItemConfig* config) const {
    if (!item) {
        return false;
    }
    if (Modifier && *Modifier != item->Modifier()) {
        return false;
    }
    if (!Id.empty() && Id != item->Id()) {
        return false;
    }
    // Declared outside the block so that the looked-up config stays owned while the raw pointer is
    // used below.
    std::shared_ptr<const IItemConfig> own;
    if (!config) {
        own = item->GetConfig();
        config = own.get();
    }
    if (Type && (!config || config->Type() != *Type)) {
        return false;
    }
    if (!GroupId.empty() && (!config || !config->Group() || config->Group()->Id() != GroupId)) {
        return false;
    }
    return WithinGrade(config, GradeFrom, true) && WithinGrade(config, GradeTo, false);
}

// Asks the cache first; without one, the item is asked directly and a null item has no config.
std::shared_ptr<const IItemConfig> FieldKeeperCondition::ConfigOf(const IItemState* item) const {
    if (FieldKeeperCache) {
        return FieldKeeperCache->GetConfig(item);
    }
    return item ? item->GetConfig() : nullptr;
}

// A missing filter sets no demand, but a filter without an item to test fails. The config returned
// by ConfigOf lives until the whole expression ends, so its raw pointer stays valid during the
// filter's Match.
bool FieldKeeperCondition::Match(const IItemState* dropVariant, const IItemState* sourceItem,
                                 const std::optional<FieldKeeperItemFilter>& sourceFilter,
                                 const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const {
    if (sourceFilter && (!sourceItem || !sourceFilter->Match(sourceItem, ConfigOf(sourceItem).get()))) {
        return false;
    }
    if (dropVariantFilter && (!dropVariant || !dropVariantFilter->Match(dropVariant, ConfigOf(dropVariant).get()))) {
        return false;
    }
    return true;
}

// Gives the weight as a percentage of all the other weights together, cut to a whole number.
// Weight 30 of a sum of 90 leaves 60 for the others: 3000 / 60 = 50.
std::int32_t ALineupCondition::Factor(std::int32_t weight, std::int32_t weightsSum) {
    const std::int32_t others = Common::WrappingSubtract(weightsSum, weight);
    // With no other weight there is nothing to divide by, and the largest value stands for an
    // unlimited share. An empty lineup, 0 of 0, ends here too.
    if (others < 1) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return Common::WrappingMultiply(weight, 100) / others;
}

bool ALineupCondition::Match(const IItemState* dropVariant, const IItemState* sourceItem,
                             const std::optional<FieldKeeperItemFilter>& sourceFilter,
                             const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const {
    if (!FieldKeeperCondition::Match(dropVariant, sourceItem, sourceFilter, dropVariantFilter)) {
        return false;
    }
    // A condition without its own group judges the group of the drop variant, and fails when the
    // variant has none.
    std::string group = GroupId;
    if (group.empty()) {
        const auto config = ConfigOf(dropVariant);
        if (!config || !config->Group()) {
            return false;
        }
        group = config->Group()->Id();
    }
    const std::int32_t weight = GetLineupWeight(group);
    // The limits on weight and factor include their end values, and a limit that is not set is not
    // tested.
    if ((From && weight < *From) || (To && weight > *To)) {
        return false;
    }
    const std::int32_t factor = Factor(weight, LineupWeightsSum());
    return !(FromFactor && factor < *FromFactor) && !(ToFactor && factor > *ToFactor);
}

// Without a cache both the sum and the weight are 0, so Factor returns its largest value.
std::int32_t FieldLineup::LineupWeightsSum() const {
    return FieldKeeperCache ? FieldKeeperCache->FieldLineupWeightsSum() : 0;
}

std::int32_t FieldLineup::GetLineupWeight(const std::string& groupId) const {
    return FieldKeeperCache ? FieldKeeperCache->GetFieldLineupWeight(groupId) : 0;
}

std::int32_t QuestLineup::LineupWeightsSum() const {
    return FieldKeeperCache ? FieldKeeperCache->QuestLineupWeightsSum() : 0;
}

std::int32_t QuestLineup::GetLineupWeight(const std::string& groupId) const {
    return FieldKeeperCache ? FieldKeeperCache->GetQuestLineupWeight(groupId) : 0;
}

bool CurrencyBalance::Match(const IItemState* dropVariant, const IItemState* sourceItem,
                            const std::optional<FieldKeeperItemFilter>& sourceFilter,
                            const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const {
    if (!FieldKeeperCondition::Match(dropVariant, sourceItem, sourceFilter, dropVariantFilter) || !BalanceModel) {
        return false;
    }
    const std::int64_t value = BalanceModel->GetCurrencyValue(CurrencyType);
    if (From && value < *From) {
        return false;
    }
    // The upper limit is exclusive here, unlike in the lineup and count conditions: from 10 to 20
    // accepts balances 10 through 19.
    return !To || value < *To;
}

bool FieldCount::Match(const IItemState* dropVariant, const IItemState* sourceItem,
                       const std::optional<FieldKeeperItemFilter>& sourceFilter,
                       const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const {
    // The condition's own filter decides what is counted, and the drop variant's filter stands in
    // when it is not set. With neither, the condition fails.
    const auto& filter = ItemFilter ? ItemFilter : dropVariantFilter;
    if (!filter || !FieldKeeperCondition::Match(dropVariant, sourceItem, sourceFilter, dropVariantFilter)) {
        return false;
    }
    // Without limits any count would do, so the count is not asked for.
    if (!From && !To) {
        return true;
    }
    const std::int32_t count = FieldKeeperCache ? FieldKeeperCache->GetItemCountForFilter(*filter) : 0;
    if (From && count < *From) {
        return false;
    }
    return !To || count <= *To;
}

// The base effect leaves the variant as it is.
void FieldKeeperEffect::Apply(AdjustedDropVariant&) const {}

void AdjustWeightByFactor::Apply(AdjustedDropVariant& adjustedDropVariant) const {
    // The factor is a percentage: weight 40 at 150 becomes 60. Multiplying comes first, because 50
    // / 100 alone would be 0. The result is cut to a whole number, so weight 1 at 50 becomes 0.
    adjustedDropVariant.SetWeight(Common::WrappingMultiply(adjustedDropVariant.Weight(), WeightFactor) / 100);
}

// Object and JSON are replaced together so they cannot disagree, and a rule skipped earlier counts
// again.
void FieldKeeperRule::SetCondition(std::shared_ptr<FieldKeeperCondition> condition) {
    _condition = std::move(condition);
    _conditionJson = _condition ? std::make_shared<Platform::Json::JsonValue>(Platform::Json::ToJson(_condition))
                                : nullptr;
    _isSkipped = false;
}

// Rebuilds the condition from the JSON just read. State from an earlier read is cleared first, and
// absent or null JSON leaves a rule without a condition that is not skipped.
void FieldKeeperRule::OnJsonRead() {
    _isSkipped = false;
    _condition.reset();
    if (!_conditionJson || _conditionJson->is_null()) {
        _conditionJson.reset();
        return;
    }
    try {
        Platform::Json::FromJson(*_conditionJson, _condition);
        // Written back from the parsed object, so the stored JSON has the same form as after
        // SetCondition. When parsing throws, this line is not reached and the JSON stays as it was
        // received.
        _conditionJson = std::make_shared<Platform::Json::JsonValue>(Platform::Json::ToJson(_condition));
    } catch (const Platform::Json::JsonException& error) {
        // A condition this game does not know cannot be tested: the rule is left out, the rest still apply.
        LogManager::GetLogger(LogChannels::Merge)
            .Error(std::string("Field keeper rule skipped, unknown condition: ") + error.what());
        _isSkipped = true;
    }
}

} // namespace Quillmoor::Fablegrove::FieldKeeper

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::FieldKeeper::FieldKeeperConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::FieldKeeper::FieldKeeperRule);
// Instantiated for the shared pointer because that is the form in which a rule reads and writes
// its condition.
FG_JSON_INSTANTIATE(std::shared_ptr<Quillmoor::Fablegrove::FieldKeeper::FieldKeeperCondition>);
