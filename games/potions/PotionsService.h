#pragma once

#include "framework/common/bases/AService.h"
#include "framework/logging/Log.h"
#include "games/common/IGameBooster.h"
#include "games/common/IGameContainer.h"
#include "games/common/IGameMachine.h"
#include "games/potions/IPotionsModel.h"
#include "games/potions/IPotionsNetworkService.h"
#include "games/potions/IPotionsService.h"
#include "games/potions/PotionsModel.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions {

// The potions game's machine on the mini-game contract and the command side of its scene. When the
// scene's container initialises it, it registers with the game container (the hub, or the stand-alone
// container of a scene started by itself) and fetches the run's rules for the model. Pours are checked by
// the rules; a won or lost level is reported once the views have shown the last pour. The three boosters
// go through the game container, which settles their cost before it hands them back to ApplyBooster.
class PotionsService final : public Fablegrove::Common::AService,
                             public IPotionsService,
                             public Common::IGameMachine,
                             public std::enable_shared_from_this<PotionsService> {
public:
    // Undo the last pour.
    class UndoBooster final : public Common::IGameBooster {
    public:
        explicit UndoBooster(std::shared_ptr<const IPotionsModel> model) : _model(std::move(model)) {}
        std::string IconAsset() const override { return "potions_undo"; }
        std::optional<Balance::CurrencyValue> Price() const override { return _model->UndoPrice(); }
        std::int32_t FreeCount() const override { return _model->FreeUndoLeft(); }

    private:
        std::shared_ptr<const IPotionsModel> _model;
    };

    // Play the level again from its start.
    class RestartBooster final : public Common::IGameBooster {
    public:
        explicit RestartBooster(std::shared_ptr<const IPotionsModel> model) : _model(std::move(model)) {}
        std::string IconAsset() const override { return "potions_restart"; }
        std::optional<Balance::CurrencyValue> Price() const override { return _model->RestartPrice(); }
        std::int32_t FreeCount() const override { return _model->FreeRestartLeft(); }

    private:
        std::shared_ptr<const IPotionsModel> _model;
    };

    // One more empty flask in this level.
    class AddFlaskBooster final : public Common::IGameBooster {
    public:
        explicit AddFlaskBooster(std::shared_ptr<const IPotionsModel> model) : _model(std::move(model)) {}
        std::string IconAsset() const override { return "potions_add_flask"; }
        std::optional<Balance::CurrencyValue> Price() const override { return _model->AddFlaskPrice(); }
        std::int32_t FreeCount() const override { return _model->FreeAddFlaskLeft(); }

    private:
        std::shared_ptr<const IPotionsModel> _model;
    };

    using Interfaces = Platform::Di::Types<IPotionsService, Common::IGameMachine, Common::IReadOnlyGameMachine,
                                           Platform::Di::IInitializable, Platform::Di::IDisposable>;
    using Inject = Platform::Di::Types<PotionsModel, IPotionsNetworkService, Common::IGameContainer>;

    PotionsService(std::shared_ptr<PotionsModel> potionsModel,
                   std::shared_ptr<IPotionsNetworkService> potionsNetworkService,
                   std::shared_ptr<Common::IGameContainer> gameContainer);

    // Registers with the game container and starts fetching the rules.
    void Initialize() override;

    bool TryPourPotion(std::int32_t fromIndex, std::int32_t toIndex) override;
    void UndoAction() override;
    void AddFlask() override;
    void RestartLevel() override;
    void CheckLevelWonOrLost() override;

    // Ends the level at once with that result, solved or not (the debug panel).
    void WinLevel();
    void LoseLevel();
    // Fetches the rules again and starts a new run with them (the debug panel); completes when the run has
    // started or the fetch failed, which is logged.
    Platform::Tasks::Task<> LoadGameConfigAsync();
    void LoadGameConfig();

    void ApplyBooster(const std::shared_ptr<Common::IGameBooster>& booster) override;
    // A new run: a new draw of levels from the first level (or a new random bonus level), every booster
    // counter at 0.
    Platform::Tasks::Task<> RestartAsync() override;
    void Exit() override {}

    // Filled when a level is lost: undo while there is a pour to undo, restart, and add-flask while the
    // level's limit allows.
    std::vector<std::shared_ptr<Common::IGameBooster>> AvailableBoosters() const override {
        return _availableBoosters;
    }
    std::int32_t Level() const override { return _potionsModel->CurrentLevel(); }
    bool IsMaxLevel(std::int32_t level) const override { return level == _potionsModel->MaxLevel(); }

private:
    Platform::Tasks::Task<> LoadGameConfigCoreAsync();
    void UpdateAvailableBoosters();
    void OnLevelLoaded();

    Log _log;
    std::shared_ptr<PotionsModel> _potionsModel;
    std::shared_ptr<IPotionsNetworkService> _potionsNetworkService;
    std::shared_ptr<Common::IGameContainer> _gameContainer;
    std::vector<std::shared_ptr<Common::IGameBooster>> _availableBoosters;
    std::shared_ptr<RestartBooster> _restartBooster;
    std::shared_ptr<UndoBooster> _undoBooster;
    std::shared_ptr<AddFlaskBooster> _addFlaskBooster;
    Platform::Core::Subscription _levelLoaded;
    Platform::Tasks::CancellationTokenRegistration _unsubscribe;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
