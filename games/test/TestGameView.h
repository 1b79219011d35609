#pragma once

#include "games/common/IGameBooster.h"
#include "games/common/IGameContainer.h"
#include "games/common/IGameMachine.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Test {

// A minimal game on the hub's contract: a level label and win, lose and reset buttons. The level lives in
// memory only, so every load of its scene starts at level 1; it does not stop at its last level by itself.
class TestGameView final : public Platform::Engine::ComponentT<TestGameView>, public Common::IGameMachine {
public:
    // The booster the lost dialog offers for this game.
    class RestartBooster final : public Common::IGameBooster {
    public:
        std::string IconAsset() const override { return "TestGame_restart"; }
        std::optional<Balance::CurrencyValue> Price() const override {
            return Balance::CurrencyValue(Balance::CurrencyType::Hard, 2);
        }
        std::int32_t FreeCount() const override { return 0; }
    };

    static constexpr std::int32_t MaxLevel = 5;

    // Set by whoever builds the scene.
    Platform::Engine::Ref<Platform::Render::Text> TextLevel;

    void Init(std::shared_ptr<Common::IGameContainer> gameContainer);
    using InjectMethods = Platform::Di::Methods<&TestGameView::Init>;

    // Bound to the scene's buttons.
    void OnButtonWinClick();
    void OnButtonLoseClick();
    void OnButtonResetClick();

    void ApplyBooster(const std::shared_ptr<Common::IGameBooster>& booster) override;
    Platform::Tasks::Task<> RestartAsync() override;
    void Exit() override {}

    // A new list with a new booster on every read.
    std::vector<std::shared_ptr<Common::IGameBooster>> AvailableBoosters() const override;
    std::int32_t Level() const override { return _level; }
    bool IsMaxLevel(std::int32_t level) const override { return level == MaxLevel; }

protected:
    void Start() override { UpdateState(); }

private:
    // Shows the level and raises LevelLoaded with it.
    void UpdateState();
    std::function<void()> UpdateStateWhileAlive();

    std::int32_t _level = 1;
    std::shared_ptr<Common::IGameContainer> _gameContainer;
};

} // namespace Quillmoor::Fablegrove::Games::Test
