#pragma once

#include "games/potions/IPotionsModel.h"
#include "games/potions/Potion.h"
#include "games/potions/PotionsConfig.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions {

// One undo step: both flasks as they were before a pour.
struct PourTransaction {
    std::int32_t FromIndex = 0;
    std::int32_t ToIndex = 0;
    IPotionsModel::Flask FromFlask;
    IPotionsModel::Flask ToFlask;
};

// The colour-sort rules over the current level's flasks. A pour moves the whole group of equal layers on
// top of a flask, and only onto an empty flask or onto the same potion, and only when the whole group
// fits. A level is won when every flask is empty or full of one potion, and lost when no two flasks allow
// a pour either way. Written by the potions service; made empty by the scene's container.
class PotionsModel final : public IPotionsModel {
public:
    using Interfaces = Platform::Di::Types<IPotionsModel>;

    static constexpr std::int32_t MaxPotionsPerFlask = 4;
    // What a potion index outside the rules' list shows: one white potion for all of them.
    static const std::shared_ptr<const Potion>& DefaultPotion();

    const std::vector<Flask>& Flasks() const override { return _flasks; }
    std::int32_t CurrentLevel() const override { return _currentLevel + 1; }
    std::int32_t FreeUndoLeft() const override;
    std::int32_t FreeRestartLeft() const override;
    std::int32_t FreeAddFlaskLeft() const override;
    std::int32_t AddFlaskUsesPerLevel() const override { return _config ? _config->AddFlaskUsesPerLevel : 0; }
    bool IsUndoUsable() const override { return !_transactions.empty(); }
    std::optional<Balance::CurrencyValue> UndoPrice() const override;
    std::optional<Balance::CurrencyValue> RestartPrice() const override;
    bool IsAddFlaskUsable() const override { return !_config || _addedFlasks < _config->AddFlaskUsesPerLevel; }
    std::int32_t AddedFlasks() const override { return _addedFlasks; }
    std::optional<Balance::CurrencyValue> AddFlaskPrice() const override;

    // The number of levels in the run.
    std::int32_t MaxLevel() const;

    // Starts a run: every counter at 0, then the first level or, for a bonus-level run, a random bonus
    // level (the rules object itself is turned into bonus-level rules). A bonus-level run over rules
    // without bonus levels is an invalid-operation error, and nothing changes.
    void SetConfig(std::shared_ptr<PotionsConfig> config, bool isBonusLevel);
    // Sets up the level at that index with the flasks added in this level, empty; an index outside the
    // levels sets up only those. A negative number of empty flasks counts as none. Clears the undo steps and raises LevelLoaded.
    void LoadLevel(std::int32_t levelIndex);
    // Moves on unless the current level is the run's last.
    void LoadNextLevel();
    // Counts a restart and sets up the current level again.
    void RestartCurrentLevel();

    bool IsLevelWon() const;
    bool IsLevelLost() const;
    // How many layers a pour from one flask to another would move: the source's whole top group, or 0 when
    // the pour is not allowed (an index outside the flasks, one flask onto itself, another potion on top of
    // the target, or a group larger than the room left).
    std::int32_t GetPourableAmount(std::int32_t fromIndex, std::int32_t toIndex) const;
    // Moves up to `amount` layers, one at a time, while the source has one and the target has room; records
    // an undo step and raises PotionPoured. A pour that would move nothing (an index outside the flasks, a
    // flask onto itself, an amount of 0 or less, an empty source or a full target) changes nothing, leaves
    // no undo step and raises nothing.
    void Pour(std::int32_t fromIndex, std::int32_t toIndex, std::int32_t amount);
    // Counts an undo and puts both flasks of the last pour back; nothing without a pour to undo.
    void UndoAction();
    // Counts an add-flask use and appends an empty flask; the per-level limit is the caller's to check.
    void AddFlask();

private:
    struct FlaskSummary {
        std::int32_t FreePlaces = MaxPotionsPerFlask;
        std::shared_ptr<const IPotion> TopPotion;
        std::int32_t TopGroup = 0;
    };

    bool IsFlaskIndex(std::int32_t index) const { return index >= 0 && static_cast<std::size_t>(index) < _flasks.size(); }
    void AppendFlask(Flask flask);
    void UpdateSummary(std::int32_t index);
    std::shared_ptr<const IPotion> ResolvePotion(std::int32_t potionIndex) const;

    std::vector<Flask> _flasks;
    std::vector<FlaskSummary> _flaskCache;
    std::vector<PourTransaction> _transactions;
    std::shared_ptr<PotionsConfig> _config;
    std::int32_t _currentLevel = 0;
    std::int32_t _addedFlasks = 0;
    std::int32_t _undoUsed = 0;
    std::int32_t _restartUsed = 0;
    std::int32_t _addFlaskUsed = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
