/*
 * Draws the rules of one run from the candidate levels and can switch such a run to its bonus
 * levels. The draw fills a fresh config, so the later switch, which edits its config in place,
 * leaves the source rules as they were.
 */
#include "games/potions/PotionsConfig.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/json/JsonBinding.h"

#include <string>

namespace Quillmoor::Fablegrove::Games::Potions {

void PotionsConfig::SetBonusLevel(bool isBonusLevel) {
    if (!isBonusLevel) {
        // False restores nothing: a config already switched keeps its bonus levels and zero free
        // uses.
        return;
    }
    FreeUndoUsesPerSession = 0;
    FreeRestartUsesPerSession = 0;
    FreeAddFlaskUsesPerSession = 0;
    Levels = BonusLevels;
}

std::shared_ptr<PotionsConfig> MockPotionsConfig::GetConfigForSession() const {
    auto config = std::make_shared<PotionsConfig>();
    for (std::int32_t step = 0; step < LevelsPerSession; ++step) {
        const auto candidates = Levels.find(step);
        if (candidates == Levels.end() || candidates->second.empty()) {
            std::string message = "Potions, no levels for difficulty ";
            message += std::to_string(step);
            throw Platform::Core::InvalidOperationException(message);
        }
        const auto& levels = candidates->second;
        // Relies on Range leaving out its upper bound: 3 candidates give index 0, 1 or 2.
        config->Levels.push_back(levels[static_cast<std::size_t>(
            Platform::Engine::Random::Range(0, static_cast<int>(levels.size())))]);
    }
    config->SetPotions(Potions);
    config->BonusLevels = BonusLevels;
    // Assigning through the base copies just the counts and prices; the levels and potions set
    // above stay.
    static_cast<PotionsBoosterRules&>(*config) = *this;
    return config;
}

} // namespace Quillmoor::Fablegrove::Games::Potions

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Potions::Potion);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Potions::PotionsLevel);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Potions::PotionsBoosterRules);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Potions::PotionsConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Games::Potions::MockPotionsConfig);
