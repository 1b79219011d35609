#pragma once

#include "board/fieldkeeper/IDropMachineKeeperService.h"
#include "board/fieldkeeper/IMergeKeeperService.h"
#include "board/merge/MergeModel.h"
#include "economy/balance/IBalanceModel.h"
#include "economy/fieldkeeper/FieldKeeperRecords.h"
#include "economy/fieldkeeper/IFieldKeeperCache.h"
#include "economy/quest/IQuestModel.h"
#include "framework/common/bases/AService.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Quillmoor::Fablegrove::FieldKeeper {

// Reweights drop variants by the active book's rules before a weighted pick: at the drop machine, for an
// opening bubble and for a merge's extra drop. Rules apply in list order and their effects compound; the
// board and quest lineups and the item counts the conditions read are worked out again at every
// application.
//
// The board, the quests and the balance are all optional, so contexts without them still build the
// keeper: without the board there is nothing on it (no lineup, no counts, no catalogue), without the
// quests no quest lineup, and without the balance no currency condition holds.
class FieldKeeperService final : public Common::AService,
                                 public IFieldKeeperCache,
                                 public IMergeKeeperService,
                                 public IDropMachineKeeperService {
public:
    using Interfaces = Platform::Di::Types<IMergeKeeperService, IDropMachineKeeperService, Platform::Di::IInitializable,
                                           Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Platform::Di::Optional<Quest::IQuestModel>, Platform::Di::Optional<Merge::MergeModel>,
                                       Platform::Di::Optional<Balance::IBalanceModel>>;

    FieldKeeperService(std::shared_ptr<Quest::IQuestModel> questModel, std::shared_ptr<Merge::MergeModel> mergeModel,
                       std::shared_ptr<Balance::IBalanceModel> balanceModel);

    // The active book's rules; none leaves every variant as it is.
    void SetFieldKeeperConfig(std::shared_ptr<FieldKeeperConfig> config);
    const std::shared_ptr<FieldKeeperConfig>& Config() const { return _config; }

    DropVariantList ApplyToMergeExtraDrop(const DropVariantList& dropVariants,
                                          const Merge::IItemState* mergedItem) override;
    DropVariantList ApplyToBubbleActivate(const DropVariantList& dropVariants,
                                          const Merge::IItemState* bubbleItem) override;
    DropVariantList ApplyToMachineDrop(const DropVariantList& dropVariants) override;

    // The variants in their order, each with the weight the rules at `location` give it; the given list
    // itself without rules or variants.
    DropVariantList ApplyKeeperToLocation(FieldKeeperLocation location, const DropVariantList& dropVariants,
                                          const Merge::IItemState* source);

    std::int32_t FieldLineupWeightsSum() const override { return _fieldLineupWeightsSum; }
    std::int32_t QuestLineupWeightsSum() const override { return _questLineupWeightsSum; }
    std::int32_t GetFieldLineupWeight(const std::string& groupId) const override;
    std::int32_t GetItemCountForFilter(const FieldKeeperItemFilter& itemFilter) override;
    std::int32_t GetQuestLineupWeight(const std::string& groupId) const override;
    std::shared_ptr<const Merge::IItemConfig> GetConfig(const Merge::IItemState* itemState) const override;

private:
    void ResetCache();

    std::shared_ptr<Quest::IQuestModel> _questModel;
    std::shared_ptr<Merge::MergeModel> _mergeModel;
    std::shared_ptr<Balance::IBalanceModel> _balanceModel;

    std::unordered_map<std::string, std::int32_t> _questLineupWeightMap;
    std::unordered_map<std::string, std::int32_t> _fieldLineupWeightMap;
    std::map<FieldKeeperItemFilter, std::int32_t> _fieldItemCountMap;
    std::int32_t _fieldLineupWeightsSum = 0;
    std::int32_t _questLineupWeightsSum = 0;
    std::shared_ptr<FieldKeeperConfig> _config;
};

} // namespace Quillmoor::Fablegrove::FieldKeeper
