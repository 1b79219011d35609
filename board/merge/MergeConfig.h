#pragma once

#include "board/merge/IMergeConfig.h"
#include "board/merge/ItemConfig.h"
#include "board/merge/ItemDropVariant.h"
#include "board/merge/ItemGroup.h"
#include "framework/balance/CurrencyValue.h"
#include "platform/json/Json.h"

#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::Merge {

using ItemConfigList = std::vector<std::shared_ptr<ItemConfig>>;
using ItemGroupList = std::vector<std::shared_ptr<ItemGroup>>;

// The board configuration of the log-in reply: {"items", "itemGroups", "defaultBubbleTimeToActivate",
// "defaultBubbleDropVariants", "blockerUnlockPrice"}. The board model applies it (MergeModel::UpdateConfig).
class MergeConfig final : public IMergeConfig {
public:
    Platform::Core::ReadOnlyList<const IItemConfig> Items() const override;

    // The catalogue; the board refuses a configuration without one.
    const std::optional<ItemConfigList>& ItemConfigs() const { return _items; }
    // The chains; the board refuses a configuration without them.
    const std::optional<ItemGroupList>& ItemGroups() const { return _itemGroups; }
    // Seconds after which a bubble without a time of its own opens.
    float DefaultBubbleTimeToActivate() const { return _defaultBubbleTimeToActivate; }
    // What a bubble turns into when neither its id nor its chain says.
    const std::optional<ItemDropVariantList>& DefaultBubbleDropVariants() const { return _defaultBubbleDropVariants; }
    // A blocker's unlock price by level: entry i is the price at level i.
    const std::vector<Balance::CurrencyValue>& BlockerUnlockPrice() const { return _blockerUnlockPrice; }

private:
    std::optional<ItemConfigList> _items;
    std::optional<ItemGroupList> _itemGroups;
    float _defaultBubbleTimeToActivate = 0.f;
    std::optional<ItemDropVariantList> _defaultBubbleDropVariants;
    std::vector<Balance::CurrencyValue> _blockerUnlockPrice;

    FG_JSON_FIELDS(MergeConfig, FG_FIELD_NAMED(_items, "items"), FG_FIELD_NAMED(_itemGroups, "itemGroups"),
                   FG_FIELD_NAMED(_defaultBubbleTimeToActivate, "defaultBubbleTimeToActivate"),
                   FG_FIELD_NAMED(_defaultBubbleDropVariants, "defaultBubbleDropVariants"),
                   FG_FIELD_NAMED(_blockerUnlockPrice, "blockerUnlockPrice"))
};

} // namespace Quillmoor::Fablegrove::Merge
