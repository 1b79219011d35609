#pragma once

#include "framework/debugtools/AServiceMonoDebugger.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/ITrailService.h"
#include "presentation/trails/TrailArgs.h"
#include "presentation/trails/TrailConfig.h"

#include <cstdint>

namespace Quillmoor::Fablegrove::Trails {

// Test trails for a scene whose controls call the operations below; it adds no options to the panel.
class TrailServiceDebugger final
    : public Platform::Engine::ComponentT<TrailServiceDebugger, DebugTools::AServiceMonoDebugger<ITrailService>> {
public:
    // Set by whoever builds the test scene.
    TrailConfig Config;
    SpritePtr Icon;
    ObjectTemplate Template;
    Platform::Engine::Vector3 FromScreen;
    Platform::Engine::Vector3 ToScreen;
    std::int32_t Amount = 10;

    // Start a test trail with the settings above and no callbacks, parent or landing.
    void SendTrailWithIcon();
    void SendTrailWithTemplate();
    void SpeedUp();
    // Ends every running test trail.
    void Cancel();

private:
    void SendTestTrail(TrailLook look);
    Platform::Tasks::Task<> SendTestTrailAsync(TrailLook look, Platform::Tasks::CancellationTokenSource linked);

    Platform::Engine::PerInstance<Platform::Tasks::CancellationTokenSource> _cts;
};

} // namespace Quillmoor::Fablegrove::Trails
