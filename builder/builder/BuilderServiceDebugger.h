#pragma once

#include "builder/builder/BuilderModel.h"
#include "builder/builder/BuilderService.h"
#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"

#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Builder {

// Resets the builder on the server, wholly or to the start of any location of the configuration; the
// per-location options follow the configuration whenever the builder data changes.
class BuilderServiceDebugger final
    : public Platform::Engine::ComponentT<BuilderServiceDebugger,
                                          DebugTools::AServiceMonoDebugger<BuilderService, BuilderModel>> {
public:
    std::string OptionCategory() const override { return "Builder"; }

    void ResetState();
    void RestartFromLocation(const std::string& locationId);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UpdateState();

    Platform::Engine::PerInstance<Platform::Core::Subscription> _dataChanged;
    // The names of the per-location options this component added.
    Platform::Engine::PerInstance<std::vector<std::string>> _locationOptions;
};

} // namespace Quillmoor::Fablegrove::Builder
