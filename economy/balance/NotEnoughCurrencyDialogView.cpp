/*
 * Puts the name of the missing currency into the shortage dialog's description.
 */
#include "economy/balance/NotEnoughCurrencyDialogView.h"

#include "presentation/dialogs/DialogTextView.h"

namespace Quillmoor::Fablegrove::Balance {

void NotEnoughCurrencyDialogView::SetDialogData(CurrencyType data) {
    DialogViewT::SetDialogData(data);
    // Without a text view, only the base class receives the data.
    if (auto* texts = GetDialogTextView()) {
        texts->SetDescription("Not enough " + ToString(data));
    }
}

} // namespace Quillmoor::Fablegrove::Balance
