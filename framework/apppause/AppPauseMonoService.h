#pragma once

#include "framework/apppause/IAppPauseService.h"
#include "framework/common/bases/AMonoService.h"
#include "platform/di/Types.h"

namespace Quillmoor::Fablegrove::AppPause {

// Passes the engine's pause and resume on; lives on a scene object of the project context.
class AppPauseMonoService final : public Platform::Engine::ComponentT<AppPauseMonoService, Common::AMonoService>,
                                  public IAppPauseService {
public:
    using Interfaces = Platform::Di::Types<IAppPauseService, Platform::Di::IInitializable>;

protected:
    void OnApplicationPause(bool paused) override { AppPaused.Raise(paused); }
};

} // namespace Quillmoor::Fablegrove::AppPause
