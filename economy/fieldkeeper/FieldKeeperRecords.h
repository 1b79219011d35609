#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/IItemDropVariant.h"
#include "board/merge/IItemState.h"
#include "board/merge/ItemModifier.h"
#include "board/merge/ItemType.h"
#include "economy/balance/IBalanceModel.h"
#include "economy/fieldkeeper/IFieldKeeperCache.h"
#include "framework/balance/CurrencyType.h"
#include "platform/json/Json.h"

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::FieldKeeper {

// Where a rule applies: the drop machine's pick, the item an opening bubble becomes, a merge's extra drop.
enum class FieldKeeperLocation : std::int32_t { DropMachine = 0, BubbleActivate = 1, MergeExtraDrop = 2 };
FG_JSON_ENUM(FieldKeeperLocation, DropMachine, BubbleActivate, MergeExtraDrop)

// Which items a rule or a count looks at; every criterion that is set must hold. Two filters with the same
// six fields are the same filter.
struct FieldKeeperItemFilter {
    // Empty: any chain.
    std::string GroupId;
    std::optional<Merge::ItemType> Type;
    // Empty: any id.
    std::string Id;
    std::optional<Merge::ItemModifier> Modifier;
    std::optional<std::int32_t> GradeFrom;
    std::optional<std::int32_t> GradeTo;

    // `config` is the item's catalogue entry when the caller has it; null takes the item's own.
    bool Match(const Merge::IItemState* item, const Merge::IItemConfig* config) const;

    friend auto operator<=>(const FieldKeeperItemFilter&, const FieldKeeperItemFilter&) = default;

    FG_JSON_FIELDS(FieldKeeperItemFilter, FG_FIELD(GroupId), FG_FIELD(Type), FG_FIELD(Id), FG_FIELD(Modifier),
                   FG_FIELD(GradeFrom), FG_FIELD(GradeTo))
};

// A rule's test. The records travel with their class name under "type", by which reading picks the class.
// The keeper sets the cache and the balance before the rules are applied.
class FieldKeeperCondition {
public:
    FieldKeeperCondition() : _type("FieldKeeperCondition") {}
    virtual ~FieldKeeperCondition() = default;

    const std::string& Type() const { return _type; }

    // The filters' test: a source filter needs a source item that matches it, a variant filter a variant
    // item that matches it. Every condition requires it first.
    virtual bool Match(const Merge::IItemState* dropVariant, const Merge::IItemState* sourceItem,
                       const std::optional<FieldKeeperItemFilter>& sourceFilter,
                       const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const;

    IFieldKeeperCache* FieldKeeperCache = nullptr;
    Balance::IBalanceModel* BalanceModel = nullptr;

    // Keeps "type" the class's own name whatever letter case the record used.
    void OnJsonRead() { _type = ClassName(); }

protected:
    explicit FieldKeeperCondition(std::string type) : _type(std::move(type)) {}
    virtual const char* ClassName() const { return "FieldKeeperCondition"; }
    // The configuration of the item, through the cache when there is one.
    std::shared_ptr<const Merge::IItemConfig> ConfigOf(const Merge::IItemState* item) const;

private:
    std::string _type;

    FG_JSON_FIELDS(FieldKeeperCondition, FG_FIELD_NAMED(_type, "type"))
};

// A test of a chain's weight in a lineup: the weight itself within From..To (inclusive), and its share of
// the rest of the lineup, as a percentage, within FromFactor..ToFactor (inclusive). The chain is GroupId,
// else the variant item's.
class ALineupCondition : public FieldKeeperCondition {
public:
    std::string GroupId;
    std::optional<std::int32_t> From;
    std::optional<std::int32_t> To;
    std::optional<std::int32_t> FromFactor;
    std::optional<std::int32_t> ToFactor;

    bool Match(const Merge::IItemState* dropVariant, const Merge::IItemState* sourceItem,
               const std::optional<FieldKeeperItemFilter>& sourceFilter,
               const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const override;

    // The chain's weight times 100 divided by the weight of the other chains (truncated), or the largest
    // 32-bit value when the others weigh less than 1.
    static std::int32_t Factor(std::int32_t weight, std::int32_t weightsSum);

protected:
    using FieldKeeperCondition::FieldKeeperCondition;
    virtual std::int32_t LineupWeightsSum() const = 0;
    virtual std::int32_t GetLineupWeight(const std::string& groupId) const = 0;

    FG_JSON_FIELDS_WITH_BASE(ALineupCondition, FieldKeeperCondition, FG_FIELD(GroupId), FG_FIELD(From), FG_FIELD(To),
                             FG_FIELD(FromFactor), FG_FIELD(ToFactor))
};

// The lineup of the board's mergeable items.
class FieldLineup final : public ALineupCondition {
public:
    FieldLineup() : ALineupCondition("FieldLineup") {}

protected:
    const char* ClassName() const override { return "FieldLineup"; }
    std::int32_t LineupWeightsSum() const override;
    std::int32_t GetLineupWeight(const std::string& groupId) const override;

    FG_JSON_FIELDS_WITH_BASE(FieldLineup, ALineupCondition)
};

// The lineup of the items the quests still want.
class QuestLineup final : public ALineupCondition {
public:
    QuestLineup() : ALineupCondition("QuestLineup") {}

protected:
    const char* ClassName() const override { return "QuestLineup"; }
    std::int32_t LineupWeightsSum() const override;
    std::int32_t GetLineupWeight(const std::string& groupId) const override;

    FG_JSON_FIELDS_WITH_BASE(QuestLineup, ALineupCondition)
};

// The balance of a currency: at least From, and below To (the upper bound is exclusive here).
class CurrencyBalance final : public FieldKeeperCondition {
public:
    CurrencyBalance() : FieldKeeperCondition("CurrencyBalance") {}

    Balance::CurrencyType CurrencyType = Balance::CurrencyType::Energy;
    std::optional<std::int32_t> From;
    std::optional<std::int32_t> To;

    bool Match(const Merge::IItemState* dropVariant, const Merge::IItemState* sourceItem,
               const std::optional<FieldKeeperItemFilter>& sourceFilter,
               const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const override;

protected:
    const char* ClassName() const override { return "CurrencyBalance"; }

    FG_JSON_FIELDS_WITH_BASE(CurrencyBalance, FieldKeeperCondition, FG_FIELD(CurrencyType), FG_FIELD(From),
                             FG_FIELD(To))
};

// The number of the board's items that match ItemFilter (else the rule's variant filter; with neither it
// never holds): within From..To, both inclusive.
class FieldCount final : public FieldKeeperCondition {
public:
    FieldCount() : FieldKeeperCondition("FieldCount") {}

    std::optional<FieldKeeperItemFilter> ItemFilter;
    std::optional<std::int32_t> From;
    std::optional<std::int32_t> To;

    bool Match(const Merge::IItemState* dropVariant, const Merge::IItemState* sourceItem,
               const std::optional<FieldKeeperItemFilter>& sourceFilter,
               const std::optional<FieldKeeperItemFilter>& dropVariantFilter) const override;

protected:
    const char* ClassName() const override { return "FieldCount"; }

    FG_JSON_FIELDS_WITH_BASE(FieldCount, FieldKeeperCondition, FG_FIELD(ItemFilter), FG_FIELD(From), FG_FIELD(To))
};

FG_JSON_SUBTYPES(FieldKeeperCondition, FieldLineup, QuestLineup, CurrencyBalance, FieldCount)

// A drop variant with the weight the rules gave it.
class AdjustedDropVariant final : public Merge::IItemDropVariant {
public:
    explicit AdjustedDropVariant(std::shared_ptr<const Merge::IItemDropVariant> dropVariant)
        : _weight(dropVariant ? dropVariant->Weight() : 0), _dropVariant(std::move(dropVariant)) {}

    std::int32_t Weight() const override { return _weight; }
    void SetWeight(std::int32_t weight) { _weight = weight; }
    const std::shared_ptr<const Merge::IItemDropVariant>& DropVariant() const { return _dropVariant; }
    std::shared_ptr<Merge::IItemState> DropState() const override {
        return _dropVariant ? _dropVariant->DropState() : nullptr;
    }

private:
    std::int32_t _weight;
    std::shared_ptr<const Merge::IItemDropVariant> _dropVariant;
};

// What a matching rule does to a variant's weight. The base does nothing.
class FieldKeeperEffect {
public:
    FieldKeeperEffect() : _type("FieldKeeperEffect") {}
    virtual ~FieldKeeperEffect() = default;

    const std::string& Type() const { return _type; }
    virtual void Apply(AdjustedDropVariant& adjustedDropVariant) const;

    void OnJsonRead() { _type = ClassName(); }

protected:
    explicit FieldKeeperEffect(std::string type) : _type(std::move(type)) {}
    virtual const char* ClassName() const { return "FieldKeeperEffect"; }

private:
    std::string _type;

    FG_JSON_FIELDS(FieldKeeperEffect, FG_FIELD_NAMED(_type, "type"))
};

// The weight times WeightFactor percent, in 32-bit arithmetic, truncated toward zero.
class AdjustWeightByFactor final : public FieldKeeperEffect {
public:
    AdjustWeightByFactor() : FieldKeeperEffect("AdjustWeightByFactor") {}

    std::int32_t WeightFactor = 100;

    void Apply(AdjustedDropVariant& adjustedDropVariant) const override;

protected:
    const char* ClassName() const override { return "AdjustWeightByFactor"; }

    FG_JSON_FIELDS_WITH_BASE(AdjustWeightByFactor, FieldKeeperEffect, FG_FIELD(WeightFactor))
};

FG_JSON_SUBTYPES(FieldKeeperEffect, AdjustWeightByFactor)

// One rule: where it applies, its filters, its test and its effect. A rule without a condition applies
// its effect at its location to every variant, whatever its filters say. A condition of a type the game
// does not know is logged when the rule is read, and the rule is then skipped.
class FieldKeeperRule {
public:
    std::optional<FieldKeeperLocation> LocationFilter;
    std::optional<FieldKeeperItemFilter> SourceFilter;
    std::optional<FieldKeeperItemFilter> DropVariantFilter;
    std::shared_ptr<FieldKeeperEffect> Effect;

    const std::shared_ptr<FieldKeeperCondition>& Condition() const { return _condition; }
    void SetCondition(std::shared_ptr<FieldKeeperCondition> condition);
    // The condition named a type the game does not know.
    bool IsSkipped() const { return _isSkipped; }

    void OnJsonRead();

private:
    std::shared_ptr<FieldKeeperCondition> _condition;
    // The condition as it travels; read into _condition once the rule is read.
    std::shared_ptr<Platform::Json::JsonValue> _conditionJson;
    bool _isSkipped = false;

    FG_JSON_FIELDS(FieldKeeperRule, FG_FIELD(LocationFilter), FG_FIELD(SourceFilter), FG_FIELD(DropVariantFilter),
                   FG_FIELD_NAMED(_conditionJson, "condition"), FG_FIELD(Effect))
};

// The active book's rules, applied in list order.
struct FieldKeeperConfig {
    std::vector<std::shared_ptr<FieldKeeperRule>> Rules;

    FG_JSON_FIELDS(FieldKeeperConfig, FG_FIELD(Rules))
};

} // namespace Quillmoor::Fablegrove::FieldKeeper
