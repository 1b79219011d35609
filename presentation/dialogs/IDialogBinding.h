#pragma once

#include "presentation/dialogs/DialogAsset.h"

#include <typeindex>

namespace Quillmoor::Fablegrove::Dialogs {

// A dialog view type registered with the template it is made from; only dialog facades see these.
class IDialogBinding {
public:
    virtual ~IDialogBinding() = default;
    virtual std::type_index Type() const = 0;
    virtual const DialogAsset& Asset() const = 0;
};

} // namespace Quillmoor::Fablegrove::Dialogs
