#pragma once

#include "framework/common/bases/IconView.h"
#include "games/hub/IGame.h"
#include "platform/core/Event.h"
#include "platform/core/Subscription.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string>

namespace Quillmoor::Fablegrove::Games {

namespace Detail {
struct GameViewRuntime {
    std::shared_ptr<const IGame> game;
    Platform::Core::Subscription countdown;
    Platform::Core::Subscription clicked;
};
} // namespace Detail

// One card of the selection screen: the game's icon (loaded by its catalogue key), the lock layer, and the
// temporary unlock's label, a countdown to its end or the tries left.
class GameView final : public Platform::Engine::ComponentT<GameView, Fablegrove::Common::IconView> {
public:
    static constexpr const char* TriesFormat = "Tries: ";

    // Set by whoever builds the card; the label's parent object frames it.
    Platform::Engine::Ref<Platform::Ui::Button> Button;
    Platform::Engine::Ref<Platform::Engine::GameObject> LayerLocked;
    Platform::Engine::Ref<Platform::Render::Text> TextTempUnlock;

    Platform::Engine::PerInstance<Platform::Core::Event<std::shared_ptr<const IGame>>> GameSelected;

    const std::shared_ptr<const IGame>& Game() const { return _runtime.game; }

    void SetData(std::shared_ptr<const IGame> game);
    // Shows the game's lock state as it is now; a running time unlock counts down every second.
    void UpdateState();
    void OnButtonClick();

    // "1d 02:03:04", or "02:03:04" with less than a day left.
    static std::string CountdownText(Platform::Core::TimeSpan left);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Countdown();

    Platform::Engine::PerInstance<Detail::GameViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games
