#pragma once

#include "builder/builder/AEntity.h"
#include "builder/builder/Block.h"
#include "builder/builder/EntityLookup.h"
#include "builder/builder/IMilestone.h"
#include "platform/json/Json.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

// A step of a location: a set of blocks, completed when all of them are (at once without blocks).
class Milestone final : public AEntity<IMilestone> {
public:
    bool IsCompleted() const override;
    std::vector<std::shared_ptr<const IBlock>> Blocks() const override;
    bool TryGetBlock(const std::string& id, std::shared_ptr<const IBlock>& block) const override;

    // The blocks themselves, for the model that sets their flags.
    const std::vector<std::shared_ptr<Block>>& BlockRecords() const { return _blocks; }
    bool TryGetBlock(const std::string& id, std::shared_ptr<Block>& block) const;

private:
    // Keys the blocks once they are read; a block without an id or a repeated id fails the read.
    void OnJsonRead();

    std::vector<std::shared_ptr<Block>> _blocks;
    Detail::EntityMap<Block> _blockMap;

    FG_JSON_FIELDS_WITH_BASE(Milestone, AEntity<IMilestone>, FG_FIELD_NAMED(_blocks, "blocks"))
};

} // namespace Quillmoor::Fablegrove::Builder
