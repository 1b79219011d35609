#pragma once

#include "economy/balance/BalanceModel.h"
#include "economy/balance/CurrencyState.h"
#include "framework/balance/CurrencyType.h"
#include "economy/hud/HudModel.h"
#include "economy/hud/IHudNetworkService.h"
#include "economy/hud/IHudService.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AService.h"
#include "framework/customtime/API/ITimedExecutionModel.h"
#include "framework/logging/Log.h"
#include "platform/assets/AssetReference.h"
#include "platform/core/Subscription.h"
#include "platform/di/Instantiator.h"
#include "platform/di/Types.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "presentation/trails/ITrailService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmoor::Fablegrove::Hud {

// The command side of the HUD: the synchronisation holds, direct adjustments, currency grants that fly
// icons into the counters, and the loading and release of the HUD's configuration, icons and screen
// objects.
class HudService final : public Common::AService, public IHudService {
public:
    // Set on the HUD installer where the project context is built (app/GameSetup.cpp).
    struct Config {
        // The top HUD (the counters) and the bottom HUD (the navigation toggles), made under HudRoot.
        Platform::Assets::AssetReference TopHudReference;
        Platform::Assets::AssetReference BottomHudReference;
        Platform::Engine::Ref<Platform::Engine::Transform> HudRoot;
        // Shown where a granted icon lands, for LandingAnimationDuration seconds.
        Platform::Assets::AssetReference LandingAnimationReference;
        float LandingAnimationDuration = 0.f;
        // Loops while a grant's icons fly.
        Audio::AudioClipPtr SfxCurrencyDeposit;
    };

    using Interfaces = Platform::Di::Types<IHudService, Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<Audio::IAudioService, Platform::Di::Instantiator, IHudNetworkService,
                                       Balance::BalanceModel, HudModel, CustomTime::API::ITimedExecutionModel,
                                       Trails::ITrailService, Platform::Di::Arg<Config>>;

    HudService(std::shared_ptr<Audio::IAudioService> audioService,
               std::shared_ptr<Platform::Di::Instantiator> instantiator,
               std::shared_ptr<IHudNetworkService> hudNetworkService,
               std::shared_ptr<Balance::BalanceModel> balanceModel, std::shared_ptr<HudModel> hudModel,
               std::shared_ptr<CustomTime::API::ITimedExecutionModel> timedExecutionModel,
               std::shared_ptr<Trails::ITrailService> trailService, Config config);

    void Initialize() override;

    bool IsVisible() const override { return _visible; }
    void SetVisible(bool visible) override;
    bool IsSyncActive() const override { return _syncRefCount == 0; }
    void SetSyncActive(bool active) override;
    void AdjustCurrencyValue(Balance::CurrencyType type, std::int64_t adjustByValue) override;
    Platform::Tasks::Task<> GrantCurrencyAsync(Balance::CurrencyType type, std::int64_t amount,
                                               Platform::Engine::Vector3 fromScreen,
                                               Platform::Tasks::CancellationToken cancellationToken,
                                               bool waitForAllItemsLanded = false) override;

    // The configuration document into the model, then its icons, loaded together. Fails when the source
    // has no configuration; an icon that cannot be loaded is logged and left out.
    Platform::Tasks::Task<> LoadHudConfigAsync(Platform::Tasks::CancellationToken cancellationToken);
    // The landing animation and the top HUD, each unless already there.
    Platform::Tasks::Task<> LoadTopHudAsync(Platform::Tasks::CancellationToken cancellationToken);
    // The bottom HUD unless already there.
    Platform::Tasks::Task<> LoadBottomHudAsync(Platform::Tasks::CancellationToken cancellationToken);
    void TryReleaseTopHud();
    void TryReleaseBottomHud();

    Platform::Engine::GameObject* TopHudInstance() const { return _topHudInstance.Get(); }
    Platform::Engine::GameObject* BottomHudInstance() const { return _bottomHudInstance.Get(); }
    // None until the top HUD was loaded, and again after its release.
    std::shared_ptr<const Platform::Engine::GameObject> LandingAnimationTemplate() const;
    int SyncRefCount() const noexcept { return _syncRefCount; }

private:
    // What one grant keeps while its icons fly.
    struct Grant {
        Balance::CurrencyType type = Balance::CurrencyType::Energy;
        std::int64_t amountLeft = 0;
        std::int64_t amountPerTrailItem = 0;
        Platform::Tasks::CancellationTokenSource cts;
        std::optional<Platform::Tasks::CancellationTokenSource> cancelSfx;
    };
    using IconAssets = std::vector<std::pair<Balance::CurrencyType, std::string>>;

    void OnCurrencyStateUpdated(Balance::CurrencyType type, const Balance::CurrencyState& currencyState);
    void SyncHudToBalance();
    void ReleaseIcons(const std::shared_ptr<HudModel::IconMap>& icons) const;

    // These run in the service's scope.
    Platform::Tasks::Task<> GrantCurrencyCoreAsync(Balance::CurrencyType type, std::int64_t amount,
                                                   Platform::Engine::Vector3 fromScreen,
                                                   Platform::Tasks::CancellationToken cancellationToken,
                                                   bool waitForAllItemsLanded);
    Platform::Tasks::Task<> CloseGrantAsync(std::shared_ptr<Grant> grant);
    Platform::Tasks::Task<> LoadHudConfigCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> LoadIconsAsync(IconAssets iconAssets, Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> LoadIconAsync(Balance::CurrencyType type, std::string address,
                                          std::shared_ptr<HudModel::IconMap> icons,
                                          Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> LoadTopHudCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    Platform::Tasks::Task<> LoadBottomHudCoreAsync(Platform::Tasks::CancellationToken cancellationToken);
    // `reference` is one of the configuration's, which lives as long as the service.
    Platform::Tasks::Task<Platform::Engine::Ref<Platform::Engine::GameObject>>
    LoadHudAsync(Platform::Assets::AssetReference* reference, Platform::Tasks::CancellationToken cancellationToken);
    static void TryReleaseHud(Platform::Engine::Ref<Platform::Engine::GameObject>& instance,
                              Platform::Assets::AssetReference& reference);

    Log _log;
    std::shared_ptr<Audio::IAudioService> _audioService;
    std::shared_ptr<Platform::Di::Instantiator> _instantiator;
    std::shared_ptr<IHudNetworkService> _hudNetworkService;
    std::shared_ptr<Balance::BalanceModel> _balanceModel;
    std::shared_ptr<HudModel> _hudModel;
    std::shared_ptr<CustomTime::API::ITimedExecutionModel> _timedExecutionModel;
    std::shared_ptr<Trails::ITrailService> _trailService;
    int _syncRefCount = 0;
    Config _config;
    Platform::Engine::Ref<Platform::Engine::GameObject> _topHudInstance;
    Platform::Engine::Ref<Platform::Engine::GameObject> _bottomHudInstance;
    std::optional<Platform::Tasks::CancellationTokenSource> _currencyIconsLoading;
    bool _visible = true;
    Platform::Core::Subscription _tickSubscription;
    Platform::Core::Subscription _balanceSubscription;
    Platform::Core::Subscription _disposal;
};

} // namespace Quillmoor::Fablegrove::Hud
