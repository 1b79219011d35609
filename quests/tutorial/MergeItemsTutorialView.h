#pragma once

#include "board/merge/IMergeModel.h"
#include "platform/core/Subscription.h"
#include "platform/engine/PerInstance.h"
#include "quests/tutorial/ADragAndDropTutorialView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Tutorial {

// The merge step's hand: from the first plain item that has a twin to merge with, to that twin. It follows
// the two items as the player moves them, looks for another pair when one of them goes, and takes the step
// off the display when no pair is left.
class MergeItemsTutorialView final : public Platform::Engine::ComponentT<MergeItemsTutorialView, ADragAndDropTutorialView> {
public:
    void Init(std::shared_ptr<Merge::IMergeModel> mergeModel) { _mergeModel = std::move(mergeModel); }
    using InjectMethods = Platform::Di::Extend<ADragAndDropTutorialView::InjectMethods, &MergeItemsTutorialView::Init>;

    TutorialType Step() const override { return TutorialType::MergeItems; }

    // The hand from `fromCell` to `toCell`; -1 for either: search the board for it.
    void UpdateState(std::int32_t fromCell, std::int32_t toCell);
    // An id with a plain item on the board and more than one mergeable copy.
    bool IsCandidate(const std::string& itemId) const;

    const std::string& ItemId() const noexcept { return _itemId; }
    std::int32_t FromCell() const noexcept { return _fromCell; }
    std::int32_t ToCell() const noexcept { return _toCell; }

protected:
    void Start() override;
    void OnDestroy() override;
    void Search() override { UpdateState(-1, -1); }

private:
    void OnMoved(std::int32_t fromCell, std::int32_t toCell, std::int32_t displacedTo);

    std::string _itemId;
    std::int32_t _fromCell = -1;
    std::int32_t _toCell = -1;
    std::shared_ptr<Merge::IMergeModel> _mergeModel;
    Platform::Engine::PerInstance<std::vector<Platform::Core::Subscription>> _subscriptions;
};

} // namespace Quillmoor::Fablegrove::Tutorial
