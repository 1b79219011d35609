#pragma once

#include "builder/builder/AEntity.h"
#include "builder/builder/EntityLookup.h"
#include "builder/builder/ILocation.h"
#include "builder/builder/Milestone.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

// A place the player builds, milestone by milestone. Completion and the counts are worked out from the
// blocks on every read; the collected reward is the client's own flag, false after reading.
class Location final : public AEntity<ILocation> {
public:
    // Every milestone is completed; true without milestones.
    bool IsCompleted() const override;
    const std::string& Asset() const override { return _asset; }
    std::vector<std::shared_ptr<const IMilestone>> Milestones() const override;
    std::shared_ptr<const IMilestone> CurrentMilestone() const override { return FindCurrentMilestone(); }
    bool IsRewardCollected() const override { return _isRewardCollected; }
    int TotalBlocks() const override;
    int CompletedBlocks() const override;

    // The milestones themselves, for the model that sets their flags.
    const std::vector<std::shared_ptr<Milestone>>& MilestoneRecords() const { return _milestones; }
    std::shared_ptr<Milestone> FindCurrentMilestone() const;
    bool TryGetMilestone(const std::string& id, std::shared_ptr<Milestone>& milestone) const;

    // True when the flag changed.
    bool UpdateState(bool isRewardCollected);

private:
    void OnJsonRead();

    std::string _asset;
    std::vector<std::shared_ptr<Milestone>> _milestones;
    Detail::EntityMap<Milestone> _milestoneMap;
    bool _isRewardCollected = false;

    FG_JSON_FIELDS_WITH_BASE(Location, AEntity<ILocation>, FG_FIELD_NAMED(_asset, "asset"),
                             FG_FIELD_NAMED(_milestones, "milestones"))
};

} // namespace Quillmoor::Fablegrove::Builder
