#pragma once

#include "economy/hud/HudMode.h"
#include "economy/hud/IHudModel.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/tasks/Task.h"

#include <memory>

namespace Quillmoor::Fablegrove::Hud {

// The HUD model of test scenes, without services behind it: every state is a new empty one, every
// currency shows one icon, targets are not kept, and the test raises the events itself.
class MockHudModel final : public Platform::Engine::ComponentT<MockHudModel>, public IHudModel {
public:
    MockHudModel() = default;
    // A copy takes the settings, not the handlers.
    MockHudModel(const MockHudModel& other)
        : ComponentT(other), IHudModel(), DefaultCurrencyIcon(other.DefaultCurrencyIcon), Mode(other.Mode) {}

    // Set by whoever builds the test scene.
    std::shared_ptr<const Platform::Render::Sprite> DefaultCurrencyIcon;
    HudMode Mode = HudMode::Home;

    std::shared_ptr<const Balance::ICurrencyState> GetCurrencyState(Balance::CurrencyType type) override;
    std::shared_ptr<const Platform::Render::Sprite> GetCurrencyIcon(Balance::CurrencyType type) override;
    void RegisterTarget(Balance::CurrencyType type, TargetPosition getTargetScreenPosition,
                        Platform::Tasks::CancellationToken cancellationToken) override;
    HudMode GetHudMode() const override { return Mode; }

    void OnHudModeChanged();
    void OnCurrencyStateUpdated(Balance::CurrencyType currencyType, bool animated);
    Platform::Tasks::Task<> OnCurrencyTargetActivatedAsync(Balance::CurrencyType type, bool active,
                                                           Platform::Tasks::CancellationToken cancellationToken);
};

// Binds IHudModel to the scene's stand-alone model.
class MockHudMonoInstaller final
    : public Platform::Engine::ComponentT<MockHudMonoInstaller, Platform::Di::MonoInstaller> {
public:
    // Set by whoever builds the test scene.
    Platform::Engine::Ref<MockHudModel> Model;

    void InstallBindings() override;
};

} // namespace Quillmoor::Fablegrove::Hud
