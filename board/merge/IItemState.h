#pragma once

#include "board/merge/ChargeState.h"
#include "board/merge/ItemModifier.h"
#include "platform/core/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

class IItemConfig;

// One board item as other features read it.
class IItemState {
public:
    virtual ~IItemState() = default;

    virtual const std::string& Id() const = 0;
    virtual ItemModifier Modifier() const = 0;
    virtual std::int32_t ModifierLevel() const = 0;
    // The catalogue entry, null until one is attached.
    virtual std::shared_ptr<const IItemConfig> GetConfig() const = 0;
    // Regenerates the charges up to `now` (the game clock's Now()) first, so the answer is current.
    virtual ChargeState GetChargeState(Platform::Core::DateTime now) = 0;
    // When the bubble timer started; the default date-time when it has not.
    virtual Platform::Core::DateTime ActivationTime() const = 0;
    // Seconds a bubble waits; 0 or less: the board's default.
    virtual float TimeToActivate() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
