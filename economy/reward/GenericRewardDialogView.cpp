/*
 * Gives the data to the dialog base first, then passes the same pointer to SetReward.
 */
#include "economy/reward/GenericRewardDialogView.h"

namespace Quillmoor::Fablegrove::Reward {

void GenericRewardDialogView::SetDialogData(std::shared_ptr<const IRewardData> data) {
    DialogViewT::SetDialogData(data);
    SetReward(std::move(data));
}

} // namespace Quillmoor::Fablegrove::Reward
