#pragma once

#include "framework/balance/CurrencyType.h"
#include "platform/engine/Component.h"
#include "presentation/dialogs/DialogView.h"

namespace Quillmoor::Fablegrove::Balance {

// Tells the player which currency ran short, for shortages the store has no offer for.
class NotEnoughCurrencyDialogView final
    : public Platform::Engine::ComponentT<NotEnoughCurrencyDialogView, Dialogs::DialogViewT<CurrencyType>> {
public:
    static constexpr const char* DialogAddress = "NotEnoughCurrencyDialog";

    void SetDialogData(CurrencyType data) override;
};

} // namespace Quillmoor::Fablegrove::Balance
