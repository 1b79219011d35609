#pragma once

#include "platform/core/TimeSpan.h"
#include "presentation/loadingscreen/LoadingScreenType.h"

#include <optional>
#include <string>

namespace Quillmoor::Fablegrove::LoadingScreen {

// Nested show and hide of the full-screen loading screen.
class ILoadingScreenService {
public:
    virtual ~ILoadingScreenService() = default;

    // The length of the current or last load.
    virtual Platform::Core::TimeSpan LoadTime() const = 0;
    // Requests a screen of at least this kind; `text` only goes into the log line.
    virtual void Show(LoadingScreenType type, const std::optional<std::string>& text = std::nullopt) = 0;
    // Ends one show request.
    virtual void Hide() = 0;
    // Sets the open-request count to 0 without touching the screen.
    virtual void ResetShowCount() = 0;
    // Passes a progress in 0..1 to the shown screen.
    virtual void SetProgress(float normalizedProgress) = 0;
};

} // namespace Quillmoor::Fablegrove::LoadingScreen
