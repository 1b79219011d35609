#pragma once

#include "framework/appstate/IAppStateService.h"
#include "framework/common/bases/AService.h"
#include "games/common/IGameBooster.h"
#include "games/common/IGameContainer.h"
#include "games/common/IGameMachine.h"
#include "games/orangery/IOrangeryModel.h"
#include "games/orangery/IOrangeryNetworkService.h"
#include "games/orangery/IOrangeryService.h"
#include "games/orangery/OrangeryModel.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Orangery {

// The orangery's game machine and command side. When the scene's container initialises it, it registers
// with the game container, fetches the rules and hands them to the model. It counts the catches and hits
// the playfield reports, ends a level once when the flowers reach the target or the lives run out, clears
// the field and reports the result to the container; until the container has settled that result, further
// catches and hits are ignored. It pauses the game while any dialog is open.
class OrangeryService final : public Fablegrove::Common::AService,
                              public IOrangeryService,
                              public Common::IGameMachine,
                              public std::enable_shared_from_this<OrangeryService> {
public:
    // A booster of the game: its icon, and its price and free uses as the model has them at each read.
    class OrangeryBooster : public Common::IGameBooster {
    public:
        using PriceOf = std::optional<Balance::CurrencyValue> (IOrangeryModel::*)() const;
        using FreeUsesOf = std::int32_t (IOrangeryModel::*)() const;

        std::string IconAsset() const override { return _iconAsset; }
        std::optional<Balance::CurrencyValue> Price() const override { return ((*_model).*_price)(); }
        std::int32_t FreeCount() const override { return ((*_model).*_freeUses)(); }

    protected:
        OrangeryBooster(std::shared_ptr<const IOrangeryModel> model, std::string iconAsset, PriceOf price,
                        FreeUsesOf freeUses)
            : _model(std::move(model)), _iconAsset(std::move(iconAsset)), _price(price), _freeUses(freeUses) {}

    private:
        std::shared_ptr<const IOrangeryModel> _model;
        std::string _iconAsset;
        PriceOf _price;
        FreeUsesOf _freeUses;
    };
    // Their class names are what the hub reports as the booster used.
    class HealthBooster final : public OrangeryBooster {
    public:
        explicit HealthBooster(std::shared_ptr<const IOrangeryModel> model)
            : OrangeryBooster(std::move(model), "orangery_extend_lives", &IOrangeryModel::HealthBoosterPrice,
                              &IOrangeryModel::FreeHealthBoosterUses) {}
    };
    class MagnetBooster final : public OrangeryBooster {
    public:
        explicit MagnetBooster(std::shared_ptr<const IOrangeryModel> model)
            : OrangeryBooster(std::move(model), "orangery_magnet", &IOrangeryModel::MagnetBoosterPrice,
                              &IOrangeryModel::FreeMagnetBoosterUses) {}
    };
    class WaspDestroyBooster final : public OrangeryBooster {
    public:
        explicit WaspDestroyBooster(std::shared_ptr<const IOrangeryModel> model)
            : OrangeryBooster(std::move(model), "orangery_wasp_destroy", &IOrangeryModel::DestroyWaspBoosterPrice,
                              &IOrangeryModel::FreeDestroyWaspBoosterUses) {}
    };

    using Interfaces = Platform::Di::Types<IOrangeryService, Common::IGameMachine, Common::IReadOnlyGameMachine,
                                           Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<OrangeryModel, Common::IGameContainer, IOrangeryNetworkService,
                                       AppState::IAppStateService>;

    OrangeryService(std::shared_ptr<OrangeryModel> orangeryModel, std::shared_ptr<Common::IGameContainer> gameContainer,
                    std::shared_ptr<IOrangeryNetworkService> orangeryNetworkService,
                    std::shared_ptr<AppState::IAppStateService> appStateService);

    void Initialize() override;

    Platform::Tasks::Task<bool> MagnetActivate() override;
    Platform::Tasks::Task<bool> WaspDestroy() override;
    Platform::Tasks::Task<bool> HealthAdd() override;
    void PlayerHealthDecrease() override;
    void FlowerCountIncrease() override;

    // The container has settled the booster's cost: the extra life is given at once, the magnet and the
    // bubble are counted here and switched on by the views.
    void ApplyBooster(const std::shared_ptr<Common::IGameBooster>& booster) override;
    // Takes one second; the run itself is started again by loading the scene anew.
    Platform::Tasks::Task<> RestartAsync() override;
    void Exit() override {}

    // Filled when a level is lost: the extra life.
    std::vector<std::shared_ptr<Common::IGameBooster>> AvailableBoosters() const override { return _availableBoosters; }
    std::int32_t Level() const override { return _orangeryModel->CurrentLevel(); }
    bool IsMaxLevel(std::int32_t level) const override { return level == _orangeryModel->MaxLevel(); }

    // Fetches the rules again and hands them to the model; a failure is written to the console.
    void LoadGameConfig();
    void NotifyDestroyAllObjects() { DestroyAllObjects.Raise(); }

    // From the end of a level until the container has settled its result.
    bool IsLevelEnding() const noexcept { return _levelEnding; }

    const std::shared_ptr<HealthBooster>& Health() const noexcept { return _healthBooster; }
    const std::shared_ptr<MagnetBooster>& Magnet() const noexcept { return _magnetBooster; }
    const std::shared_ptr<WaspDestroyBooster>& WaspBubble() const noexcept { return _waspDestroyBooster; }

private:
    Platform::Tasks::Task<> LoadGameConfigAsync(Platform::Tasks::CancellationToken cancellationToken);
    // Clears the field and reports the level to the container; the run goes on once it has settled it.
    void EndLevel(bool win);
    void OnLevelLoaded();
    void OnGameStateChanged(bool isModal);

    std::vector<std::shared_ptr<Common::IGameBooster>> _availableBoosters;
    std::shared_ptr<OrangeryModel> _orangeryModel;
    std::shared_ptr<Common::IGameContainer> _gameContainer;
    std::shared_ptr<IOrangeryNetworkService> _orangeryNetworkService;
    std::shared_ptr<AppState::IAppStateService> _appStateService;
    std::shared_ptr<HealthBooster> _healthBooster;
    std::shared_ptr<WaspDestroyBooster> _waspDestroyBooster;
    std::shared_ptr<MagnetBooster> _magnetBooster;
    bool _levelEnding = false;
    Platform::Core::Subscription _levelLoaded;
    Platform::Core::Subscription _gameStateChanged;
    Platform::Tasks::CancellationTokenRegistration _unsubscribeOnDispose;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
