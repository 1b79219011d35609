#pragma once

#include "builder/builder/IEntity.h"
#include "economy/reward/RewardData.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Builder {

// The id and reward every configuration record of the builder has; `TInterface` is the record's own
// interface (ILocation, IMilestone, IBlock).
template <class TInterface>
class AEntity : public TInterface {
public:
    const std::string& Id() const override { return _id; }
    std::shared_ptr<const Fablegrove::Reward::IRewardData> Reward() const override { return _reward; }

protected:
    std::string _id;
    std::shared_ptr<Fablegrove::Reward::RewardData> _reward;

    FG_JSON_FIELDS(AEntity, FG_FIELD_NAMED(_id, "id"), FG_FIELD_NAMED(_reward, "reward"))
};

} // namespace Quillmoor::Fablegrove::Builder
