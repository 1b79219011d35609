#pragma once

#include "platform/core/Event.h"
#include "platform/engine/PerInstance.h"

namespace Quillmoor::Fablegrove::AppPause {

class IAppPauseService {
public:
    virtual ~IAppPauseService() = default;
    // True when the application is paused, false when it resumes. A copy of the service (a cloned scene
    // object) starts without handlers.
    Platform::Engine::PerInstance<Platform::Core::Event<bool>> AppPaused;
};

} // namespace Quillmoor::Fablegrove::AppPause
