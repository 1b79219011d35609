#pragma once

#include "platform/core/Event.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Dialogs {

// The count of open dialogs as the framework sees it; the dialog service is the one that raises it.
class IActiveDialogs {
public:
    virtual ~IActiveDialogs() = default;

    // (old count, new count), after every change.
    Platform::Core::Event<std::int32_t, std::int32_t> ActiveDialogsChanged;
};

} // namespace Quillmoor::Fablegrove::Dialogs
