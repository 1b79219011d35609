/*
 * Gives the builder's configuration tree of locations, milestones and blocks its behaviour, and
 * instantiates the JSON code of the records. Each level keeps an ordered list and a map by id:
 * OnJsonRead builds the map from the list, and the TryGet methods search only the map. The stored
 * progress is a block's completed flag and a location's collected flag. Completion of milestones
 * and locations is worked out from the blocks on every call, so it cannot fall out of step with
 * them.
 */
#include "builder/builder/BuilderConfig.h"
#include "builder/builder/BuilderResponses.h"
#include "builder/builder/BuilderState.h"
#include "builder/builder/EntityLookup.h"
#include "framework/logging/LogManager.h"
#include "platform/json/JsonBinding.h"

#include <algorithm>

FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::BuilderConfig);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::BuilderState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::LocationState);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::GetBuilderDataResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::CompleteBlockRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::CompleteBlockResponse);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::CollectLocationRewardsRequest);
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::CollectLocationRewardsResponse);
// ResetBuilderStateResponse has no entry, as it is never read from JSON: the network service
// builds it around a BuilderState.
FG_JSON_INSTANTIATE(Quillmoor::Fablegrove::Builder::ResetBuilderStateRequest);

namespace Quillmoor::Fablegrove::Builder {

namespace Detail {

// The logger is fetched on the first call, not during static initialisation, so it does not depend
// on the order in which source files are initialised.
const Log& BuilderLog() {
    static const Log log = LogManager::GetLogger(LogChannels::Builder);
    return log;
}

// Throws on either path. A null or empty id of kind "block" gives "A block without an id"; a
// usable id "b1" gives "Duplicate block id: b1".
void ThrowUnmappable(std::string_view kind, const std::string* id) {
    std::string reason;
    if (!id || id->empty()) {
        reason = "A ";
        reason += kind;
        reason += " without an id";
    } else {
        reason = "Duplicate ";
        reason += kind;
        reason += " id: ";
        reason += *id;
    }
    throw Platform::Json::JsonException(std::move(reason));
}

} // namespace Detail

// The result tells whether the flag really changed, so that a caller can announce changes only.
bool Block::UpdateState(bool isCompleted) {
    if (_isCompleted == isCompleted) {
        return false;
    }
    _isCompleted = isCompleted;
    return true;
}

// A milestone without blocks counts as completed, because all_of is true for an empty range.
bool Milestone::IsCompleted() const {
    return std::all_of(_blocks.begin(), _blocks.end(), [](const auto& block) { return block->IsCompleted(); });
}

// The vector is a fresh copy but the blocks are shared, so later flag changes show through it.
std::vector<std::shared_ptr<const IBlock>> Milestone::Blocks() const {
    return {_blocks.begin(), _blocks.end()};
}

bool Milestone::TryGetBlock(const std::string& id, std::shared_ptr<const IBlock>& block) const {
    return Detail::TryGetEntity(_blockMap, id, block, "block");
}

bool Milestone::TryGetBlock(const std::string& id, std::shared_ptr<Block>& block) const {
    return Detail::TryGetEntity(_blockMap, id, block, "block");
}

void Milestone::OnJsonRead() {
    _blockMap = Detail::MapById(_blocks, "block");
}

bool Location::IsCompleted() const {
    return std::all_of(_milestones.begin(), _milestones.end(),
                       [](const auto& milestone) { return milestone->IsCompleted(); });
}

std::vector<std::shared_ptr<const IMilestone>> Location::Milestones() const {
    return {_milestones.begin(), _milestones.end()};
}

// Goes by list order: with milestones done, open, done it returns the second. The result is null
// only when the location has no milestones.
std::shared_ptr<Milestone> Location::FindCurrentMilestone() const {
    const auto open = std::find_if(_milestones.begin(), _milestones.end(),
                                   [](const auto& milestone) { return !milestone->IsCompleted(); });
    if (open != _milestones.end()) {
        return *open;
    }
    // Every milestone is built: the last one stays in view.
    return _milestones.empty() ? nullptr : _milestones.back();
}

int Location::TotalBlocks() const {
    int total = 0;
    for (const auto& milestone : _milestones) {
        total += static_cast<int>(milestone->BlockRecords().size());
    }
    return total;
}

// Counts over all milestones, not just the current one: with 3 of 3 and 1 of 4 blocks built it
// gives 4, against a TotalBlocks of 7.
int Location::CompletedBlocks() const {
    int completed = 0;
    for (const auto& milestone : _milestones) {
        const auto& blocks = milestone->BlockRecords();
        completed += static_cast<int>(
            std::count_if(blocks.begin(), blocks.end(), [](const auto& block) { return block->IsCompleted(); }));
    }
    return completed;
}

bool Location::TryGetMilestone(const std::string& id, std::shared_ptr<Milestone>& milestone) const {
    return Detail::TryGetEntity(_milestoneMap, id, milestone, "milestone");
}

bool Location::UpdateState(bool isRewardCollected) {
    if (_isRewardCollected == isRewardCollected) {
        return false;
    }
    _isRewardCollected = isRewardCollected;
    return true;
}

void Location::OnJsonRead() {
    _milestoneMap = Detail::MapById(_milestones, "milestone");
}

// The config is const here, yet the location handed out can be changed, since constness does not
// reach through the shared pointer.
bool BuilderConfig::TryGetLocation(const std::string& id, std::shared_ptr<Location>& location) const {
    return Detail::TryGetEntity(_locationMap, id, location, "location");
}

void BuilderConfig::OnJsonRead() {
    _locationMap = Detail::MapById(_locations, "location");
}

} // namespace Quillmoor::Fablegrove::Builder
