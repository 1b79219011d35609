#pragma once

#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/tasks/CancellationToken.h"

#include <optional>

namespace Quillmoor::Fablegrove::Common {

// Base of a service that lives on a scene object (bound from its instance). Its lifetime token exists
// from Initialize until the object is destroyed.
class AMonoService : public Platform::Engine::Component, public Platform::Di::IInitializable {
public:
    void Initialize() override { _lifetime.emplace(); }
    Platform::Tasks::CancellationToken CancelWithService() const;

protected:
    void OnDestroy() override;

private:
    Platform::Engine::PerInstance<std::optional<Platform::Tasks::CancellationTokenSource>> _lifetime;
};

} // namespace Quillmoor::Fablegrove::Common
