/*
 * Serves fixed answers to HUD views and gives a test the On... methods, each of which raises the
 * matching event of IHudModel. The installer binds the component already placed in the scene
 * instead of creating one, so views and test share the same object and its events.
 */
#include "economy/hud/MockHudModel.h"

#include "economy/balance/CurrencyState.h"
#include "platform/core/Exceptions.h"
#include "platform/di/DiContainer.h"

namespace Quillmoor::Fablegrove::Hud {

using Balance::CurrencyType;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

std::shared_ptr<const Balance::ICurrencyState> MockHudModel::GetCurrencyState(CurrencyType) {
    return std::make_shared<Balance::CurrencyState>();
}

std::shared_ptr<const Platform::Render::Sprite> MockHudModel::GetCurrencyIcon(CurrencyType) {
    return DefaultCurrencyIcon;
}

void MockHudModel::RegisterTarget(CurrencyType, TargetPosition, CancellationToken) {}

void MockHudModel::OnHudModeChanged() {
    HudModeChanged.Raise();
}

void MockHudModel::OnCurrencyStateUpdated(CurrencyType currencyType, bool animated) {
    CurrencyStateUpdated.Raise(currencyType, animated);
}

Task<> MockHudModel::OnCurrencyTargetActivatedAsync(CurrencyType type, bool active,
                                                    CancellationToken cancellationToken) {
    // Hands back the invocation's task, so the test can wait for it.
    return CurrencyTargetActivatedAsync.InvokeAsync(type, active, std::move(cancellationToken));
}

void MockHudMonoInstaller::InstallBindings() {
    // Checked first, so a scene without a model fails at installation, not at a view's first use.
    auto* model = Model.Get();
    if (!model) {
        throw Platform::Core::InvalidOperationException("The HUD installer of the scene has no model");
    }
    // Built from the component's own shared pointer, so the container shares its ownership.
    std::shared_ptr<IHudModel> instance(std::static_pointer_cast<MockHudModel>(model->shared_from_this()));
    Container().Bind<IHudModel>().FromInstance(std::move(instance)).AsSingle();
}

} // namespace Quillmoor::Fablegrove::Hud
