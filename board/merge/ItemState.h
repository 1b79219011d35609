#pragma once

#include "board/merge/ChargeState.h"
#include "board/merge/IItemState.h"
#include "board/merge/ItemModifier.h"
#include "platform/core/DateTime.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Quillmoor::Fablegrove::Merge {

// One board item. Items are shared by reference: the board array, the board's cell map and the active
// book's board hold the same objects. The board never places a catalogue template itself, only a copy made
// with ItemState(src, now).
//
// Wire form: {"id", "modifier", "modifierLevel", "chargesLeft", "lastChargeTime", "activationTime",
// "timeToActivate"}; a missing "chargesLeft" reads as -1 (not set), an unset time is written as
// "0001-01-01T00:00:00". The catalogue entry is never written.
class ItemState final : public IItemState {
public:
    // Every field at its default: no id, no modifier, charges not set, both times unset.
    ItemState() = default;
    // The board's copy of `src` at `now` (the game clock's Now()): id, modifier and level, the charges as
    // `src` reads them now (which regenerates `src`'s own first), the bubble timer (a bubble's, started at
    // `now` when it had none; cleared for anything else), the bubble time and the catalogue entry; then
    // the copy regenerates once.
    ItemState(IItemState& src, Platform::Core::DateTime now);
    // A fresh plain item of the catalogue entry, with its full charges (or not set when it has none).
    explicit ItemState(std::shared_ptr<const IItemConfig> config);

    const std::string& Id() const override { return _id; }
    void SetId(std::string id) { _id = std::move(id); }
    ItemModifier Modifier() const override { return _modifier; }
    void SetModifier(ItemModifier modifier) { _modifier = modifier; }
    std::int32_t ModifierLevel() const override { return _modifierLevel; }
    void SetModifierLevel(std::int32_t level) { _modifierLevel = level; }
    std::int32_t ChargesLeft() const { return _chargesLeft; }
    void SetChargesLeft(std::int32_t charges) { _chargesLeft = charges; }
    Platform::Core::DateTime LastChargeTime() const { return _lastChargeTime; }
    void SetLastChargeTime(Platform::Core::DateTime time) { _lastChargeTime = time; }
    Platform::Core::DateTime ActivationTime() const override { return _activationTime; }
    void SetActivationTime(Platform::Core::DateTime time) { _activationTime = time; }
    float TimeToActivate() const override { return _timeToActivate; }
    void SetTimeToActivate(float seconds) { _timeToActivate = seconds; }

    std::shared_ptr<const IItemConfig> GetConfig() const override { return _config; }
    void SetConfig(std::shared_ptr<const IItemConfig> config) { _config = std::move(config); }

    ChargeState GetChargeState(Platform::Core::DateTime now) override;

    // Adds the charges earned between LastChargeTime and `now`, up to the entry's ChargesMax; the part of a
    // charge already earned carries over. A full item keeps moving LastChargeTime to `now`, so the first
    // charge after a spend takes a whole ChargeTime. Without an entry, or with a ChargeTime of 0 or less,
    // LastChargeTime is cleared and the charges stay.
    void UpdateCharge(Platform::Core::DateTime now);

private:
    std::string _id;
    ItemModifier _modifier = ItemModifier::None;
    // A blocker's level (0 is its last); kept but meaningless for the other modifiers.
    std::int32_t _modifierLevel = 0;
    std::int32_t _chargesLeft = -1;
    Platform::Core::DateTime _lastChargeTime;
    Platform::Core::DateTime _activationTime;
    float _timeToActivate = 0.f;
    // Attached by the board model; never on the wire.
    std::shared_ptr<const IItemConfig> _config;

    FG_JSON_FIELDS(ItemState, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_modifier, "modifier"),
                   FG_FIELD_NAMED(_modifierLevel, "modifierLevel"), FG_FIELD_NAMED(_chargesLeft, "chargesLeft"),
                   FG_FIELD_NAMED(_lastChargeTime, "lastChargeTime"), FG_FIELD_NAMED(_activationTime, "activationTime"),
                   FG_FIELD_NAMED(_timeToActivate, "timeToActivate"))
};

} // namespace Quillmoor::Fablegrove::Merge
