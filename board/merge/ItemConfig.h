/*
 * Holds one item's settings as read from JSON and hands them out through the read-only
 * IItemConfig. The field list at the end ties the private members to their keys, and most getters
 * just pass a member on. The chain arrives separately through SetGroup; until then Group() is null
 * and Grade() is -1, so code that needs tiers must run after the chains are attached.
 */
#pragma once

#include "board/merge/IItemConfig.h"
#include "board/merge/ItemDropCount.h"
#include "board/merge/ItemDropVariant.h"
#include "board/merge/ItemGroup.h"
#include "board/merge/ItemType.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

// One catalogue entry: {"type", "id", "name", "iconAsset", "animationAsset", "unlockPrice", "sellPrice",
// "chargeTime", "chargesMax", "dropVariants", "dropCountPerCharge", "actionPrice", "speedUpPrice",
// "consumeValue", "boosterPower"}. A missing "chargesMax" reads as -1 (no charges). The chain is attached
// by the board model when it applies a configuration and is never on the wire.
class ItemConfig final : public IItemConfig {
public:
    ItemType Type() const override { return _type; }
    const std::string& Id() const override { return _id; }
    const std::string& Name() const override { return _name; }
    const std::string& IconAsset() const override { return _iconAsset; }
    const std::string& AnimationAsset() const override { return _animationAsset; }
    // The price getters lend a raw pointer while the shared_ptr member keeps ownership; callers
    // must not delete it or hold it longer than this entry.
    const Balance::ICurrencyValue* UnlockPrice() const override { return _unlockPrice.get(); }
    const Balance::ICurrencyValue* SellPrice() const override { return _sellPrice.get(); }
    float ChargeTime() const override { return _chargeTime; }
    std::int32_t ChargesMax() const override { return _chargesMax; }
    Platform::Core::ReadOnlyList<const IItemDropVariant> DropVariants() const override { return _dropVariants; }
    Platform::Core::ReadOnlyList<const IItemDropCount> DropCountPerCharge() const override {
        return _dropCountPerCharge;
    }
    const Balance::ICurrencyValue* ActionPrice() const override { return _actionPrice.get(); }
    const Balance::ICurrencyValue* SpeedUpPrice() const override { return _speedUpPrice.get(); }
    const Balance::ICurrencyValue* ConsumeValue() const override { return _consumeValue.get(); }
    std::int32_t BoosterPower() const override { return _boosterPower; }
    // Borrowed like the prices. A later SetGroup may release the chain behind it, so read it again
    // after a configuration is applied.
    const IItemGroup* Group() const override { return _group.get(); }
    // Worked out on every read, so it follows the chain's current sequence.
    std::int32_t Grade() const override;

    // Replaces any earlier chain; null detaches it. Nothing checks that the chain's sequence holds
    // this id: if it does not, Group() is set while Grade() still answers -1.
    void SetGroup(std::shared_ptr<const ItemGroup> group) { _group = std::move(group); }

private:
    ItemType _type = ItemType::Item;
    std::string _id;
    std::string _name;
    std::string _iconAsset;
    std::string _animationAsset;
    std::shared_ptr<Balance::CurrencyValue> _unlockPrice;
    std::shared_ptr<Balance::CurrencyValue> _sellPrice;
    float _chargeTime = 0.f;
    // The default has to be below 0, because 0 would describe an item that has charges with a
    // limit of none.
    std::int32_t _chargesMax = -1;
    ItemDropVariantList _dropVariants;
    std::vector<std::shared_ptr<ItemDropCount>> _dropCountPerCharge;
    std::shared_ptr<Balance::CurrencyValue> _actionPrice;
    std::shared_ptr<Balance::CurrencyValue> _speedUpPrice;
    std::shared_ptr<Balance::CurrencyValue> _consumeValue;
    std::int32_t _boosterPower = 0;
    // Const, so an entry cannot alter a chain that other entries may share; holding it here keeps
    // the chain alive for Group() and Grade().
    std::shared_ptr<const ItemGroup> _group;

    // The quoted keys are the wire format, so a member can be renamed freely but its key cannot. A
    // new member needs its own line here, or it keeps its default whatever the JSON says.
    FG_JSON_FIELDS(ItemConfig, FG_FIELD_NAMED(_type, "type"), FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_name, "name"),
                   FG_FIELD_NAMED(_iconAsset, "iconAsset"), FG_FIELD_NAMED(_animationAsset, "animationAsset"),
                   FG_FIELD_NAMED(_unlockPrice, "unlockPrice"), FG_FIELD_NAMED(_sellPrice, "sellPrice"),
                   FG_FIELD_NAMED(_chargeTime, "chargeTime"), FG_FIELD_NAMED(_chargesMax, "chargesMax"),
                   FG_FIELD_NAMED(_dropVariants, "dropVariants"),
                   FG_FIELD_NAMED(_dropCountPerCharge, "dropCountPerCharge"),
                   FG_FIELD_NAMED(_actionPrice, "actionPrice"), FG_FIELD_NAMED(_speedUpPrice, "speedUpPrice"),
                   FG_FIELD_NAMED(_consumeValue, "consumeValue"), FG_FIELD_NAMED(_boosterPower, "boosterPower"))
};

} // namespace Quillmoor::Fablegrove::Merge
