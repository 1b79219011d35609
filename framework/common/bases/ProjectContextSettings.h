#pragma once

#include "platform/engine/Component.h"

namespace Quillmoor::Fablegrove::Common {

// Scene marker: when present and set, project installers also run their production bindings.
class ProjectContextSettings final : public Platform::Engine::ComponentT<ProjectContextSettings> {
public:
    bool IsProductionProjectContextRequired = false;
};

} // namespace Quillmoor::Fablegrove::Common
