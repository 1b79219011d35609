#pragma once

#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::AppState {

// Whether the game is in a modal state (a dialog or the settings panel is open).
class IAppStateService {
public:
    virtual ~IAppStateService() = default;

    // The new modal state.
    Platform::Core::Event<bool> StateChanged;

    virtual bool IsModal() const = 0;
    // Each true holds one reference until a matching false.
    virtual void SetIsModal(bool value) = 0;
};

} // namespace Quillmoor::Fablegrove::AppState
