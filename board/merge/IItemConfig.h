#pragma once

#include "board/merge/IItemDropCount.h"
#include "board/merge/IItemDropVariant.h"
#include "board/merge/ItemType.h"
#include "framework/balance/ICurrencyValue.h"
#include "platform/core/ReadOnlyList.h"

#include <cstdint>
#include <string>

namespace Quillmoor::Fablegrove::Merge {

class IItemGroup;

// One entry of the board's item catalogue. Prices are null where the entry has none.
class IItemConfig {
public:
    virtual ~IItemConfig() = default;

    virtual ItemType Type() const = 0;
    virtual const std::string& Id() const = 0;
    virtual const std::string& Name() const = 0;
    // Asset addresses; they are looked up in the asset catalogue and never used as file paths.
    virtual const std::string& IconAsset() const = 0;
    virtual const std::string& AnimationAsset() const = 0;
    // What unlocking a locked item or a bubble of this id costs.
    virtual const Balance::ICurrencyValue* UnlockPrice() const = 0;
    // What selling the item grants.
    virtual const Balance::ICurrencyValue* SellPrice() const = 0;
    // Seconds per regenerated charge; 0 or less: no regeneration.
    virtual float ChargeTime() const = 0;
    // The charge limit; below 0: the item has no charges.
    virtual std::int32_t ChargesMax() const = 0;
    virtual Platform::Core::ReadOnlyList<const IItemDropVariant> DropVariants() const = 0;
    virtual Platform::Core::ReadOnlyList<const IItemDropCount> DropCountPerCharge() const = 0;
    virtual const Balance::ICurrencyValue* ActionPrice() const = 0;
    // Shown for speeding a lootbox up.
    virtual const Balance::ICurrencyValue* SpeedUpPrice() const = 0;
    // What using a consumable grants.
    virtual const Balance::ICurrencyValue* ConsumeValue() const = 0;
    virtual std::int32_t BoosterPower() const = 0;
    // The chain whose merge sequence holds this id; null when there is none.
    virtual const IItemGroup* Group() const = 0;
    // The id's tier: its position in the chain's merge sequence, -1 when it is on none.
    virtual std::int32_t Grade() const = 0;
};

} // namespace Quillmoor::Fablegrove::Merge
