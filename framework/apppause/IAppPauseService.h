#pragma once

#include "platform/core/Event.h"

namespace Quillmoor::Fablegrove::AppPause {

class IAppPauseService {
public:
    virtual ~IAppPauseService() = default;
    // True when the application is paused, false when it resumes.
    Platform::Core::Event<bool> AppPaused;
};

} // namespace Quillmoor::Fablegrove::AppPause
