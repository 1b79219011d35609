#pragma once

#include "framework/balance/CurrencyValue.h"
#include "games/potions/Potion.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions {

// One level: the filled flasks in screen order, each a list of potion indexes (into the rules' potions)
// from the bottom layer up, then the empty flasks.
struct PotionsLevel {
    // Only the first four indexes of a flask are used.
    std::vector<std::vector<std::int32_t>> Flasks;
    std::int32_t EmptyFlasks = 0;

    FG_JSON_FIELDS(PotionsLevel, FG_FIELD_NAMED(Flasks, "flasks"), FG_FIELD_NAMED(EmptyFlasks, "emptyFlasks"))
};

// The boosters' part of the rules, the same in the text asset and in every run drawn from it.
struct PotionsBoosterRules {
    // Uses free of charge per run.
    std::int32_t FreeUndoUsesPerSession = 0;
    std::int32_t FreeRestartUsesPerSession = 0;
    std::int32_t FreeAddFlaskUsesPerSession = 0;
    // How many flasks may be added within one level.
    std::int32_t AddFlaskUsesPerLevel = 0;
    // Price of one paid use.
    std::optional<Balance::CurrencyValue> UndoPrice;
    std::optional<Balance::CurrencyValue> RestartPrice;
    std::optional<Balance::CurrencyValue> AddFlaskPrice;

    FG_JSON_FIELDS(PotionsBoosterRules, FG_FIELD(FreeUndoUsesPerSession), FG_FIELD(FreeRestartUsesPerSession),
                   FG_FIELD(FreeAddFlaskUsesPerSession), FG_FIELD(AddFlaskUsesPerLevel), FG_FIELD(UndoPrice),
                   FG_FIELD(RestartPrice), FG_FIELD(AddFlaskPrice))
};

// The rules of one run.
class PotionsConfig : public PotionsBoosterRules {
public:
    const std::vector<std::shared_ptr<Potion>>& Potions() const { return _potions; }
    void SetPotions(std::vector<std::shared_ptr<Potion>> potions) { _potions = std::move(potions); }

    // In play order: level k (1-based) is entry k - 1.
    std::vector<std::shared_ptr<PotionsLevel>> Levels;
    std::vector<std::shared_ptr<PotionsLevel>> BonusLevels;

    // A bonus-level run: no free uses, and the bonus levels are the levels.
    void SetBonusLevel(bool isBonusLevel);

private:
    std::vector<std::shared_ptr<Potion>> _potions;

    FG_JSON_FIELDS_WITH_BASE(PotionsConfig, PotionsBoosterRules, FG_FIELD_NAMED(_potions, "potions"),
                             FG_FIELD_NAMED(Levels, "levels"), FG_FIELD_NAMED(BonusLevels, "bonusLevels"))
};

// The potions rules text asset: candidate levels per difficulty step, from which every run draws its own.
struct MockPotionsConfig : PotionsBoosterRules {
    std::vector<std::shared_ptr<Potion>> Potions;
    // Difficulty step to its candidate levels; step 0 is the first level of a run, step 1 the second, ...
    std::map<std::int32_t, std::vector<std::shared_ptr<PotionsLevel>>> Levels;
    std::vector<std::shared_ptr<PotionsLevel>> BonusLevels;
    // Levels in one run: one of each difficulty step from 0 to this number minus 1.
    std::int32_t LevelsPerSession = 0;

    // A new run's rules: one level of each step, picked at random with the engine's random source; the
    // potions, bonus levels, counts and prices are taken over, the same potion and level objects. A step
    // without candidates is an invalid-operation error "Potions, no levels for difficulty <step>".
    std::shared_ptr<PotionsConfig> GetConfigForSession() const;

    FG_JSON_FIELDS_WITH_BASE(MockPotionsConfig, PotionsBoosterRules, FG_FIELD_NAMED(Potions, "potions"),
                             FG_FIELD_NAMED(Levels, "levels"), FG_FIELD_NAMED(BonusLevels, "bonusLevels"),
                             FG_FIELD(LevelsPerSession))
};

} // namespace Quillmoor::Fablegrove::Games::Potions
