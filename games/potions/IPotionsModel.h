#pragma once

#include "framework/balance/CurrencyValue.h"
#include "games/potions/IPotion.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions {

// The flasks of the current level and the run's boosters, as the potions views and boosters read them.
// Events are raised after the flasks have changed.
class IPotionsModel {
public:
    // Layers from the bottom up; at most MaxPotionsPerFlask.
    using Flask = std::vector<std::shared_ptr<const IPotion>>;

    virtual ~IPotionsModel() = default;

    Platform::Core::Event<> LevelLoaded;
    // An empty flask was appended.
    Platform::Core::Event<> FlasksAdded;
    // From and to flask index.
    Platform::Core::Event<std::int32_t, std::int32_t> PotionPoured;
    // The last pour was undone: both flasks hold what they held before it.
    Platform::Core::Event<std::int32_t, std::int32_t> ActionUndone;

    virtual const std::vector<Flask>& Flasks() const = 0;
    // 1-based.
    virtual std::int32_t CurrentLevel() const = 0;
    // The run's free uses left, never below 0; 0 without rules.
    virtual std::int32_t FreeUndoLeft() const = 0;
    virtual std::int32_t FreeRestartLeft() const = 0;
    virtual std::int32_t FreeAddFlaskLeft() const = 0;
    // 0 without rules.
    virtual std::int32_t AddFlaskUsesPerLevel() const = 0;
    // There is a pour to undo.
    virtual bool IsUndoUsable() const = 0;
    // None without rules.
    virtual std::optional<Balance::CurrencyValue> UndoPrice() const = 0;
    virtual std::optional<Balance::CurrencyValue> RestartPrice() const = 0;
    // Fewer flasks were added in this level than the rules allow (always, without rules).
    virtual bool IsAddFlaskUsable() const = 0;
    virtual std::int32_t AddedFlasks() const = 0;
    virtual std::optional<Balance::CurrencyValue> AddFlaskPrice() const = 0;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
