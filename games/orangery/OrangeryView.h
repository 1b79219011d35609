#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "games/common/IReadOnlyGameContainer.h"
#include "games/orangery/BoosterPriceView.h"
#include "games/orangery/IOrangeryModel.h"
#include "games/orangery/IOrangeryService.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/render/Text.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Games::Orangery {

namespace Detail {
// The model subscriptions of a running screen; a copy starts without them.
struct OrangeryViewRuntime {
    Platform::Core::Subscription healthDecreased;
    Platform::Core::Subscription healthIncreased;
    Platform::Core::Subscription progressBarChanged;
    Platform::Core::Subscription pauseChanged;
    bool musicPlaying = false;
};
} // namespace Detail

// The orangery's screen: lives with the heart, the caught flowers against the level's target, the level,
// the three booster buttons with their free uses or prices, the red flash of a lost life and the music.
// The playfield reports catches and hits through it to the service, and it switches the magnet and bubble
// areas on when their booster has been granted.
class OrangeryView final : public Platform::Engine::ComponentT<OrangeryView, Fablegrove::Common::AView> {
public:
    // Set by whoever builds the scene.
    Platform::Engine::Ref<Platform::Engine::GameObject> MagnetBoosted;
    Platform::Engine::Ref<Platform::Engine::GameObject> DestroyWaspBoosted;
    Platform::Engine::Ref<Platform::Render::Text> Lives;
    // Its parent object is the level badge, hidden in a bonus-level run.
    Platform::Engine::Ref<Platform::Render::Text> LevelText;
    // Plays "heart_decrease" and "heart_increase".
    Platform::Engine::Ref<Platform::Anim::SkeletonGraphic> LivesSkeleton;
    Platform::Engine::Ref<Platform::Ui::Slider> ProgressBar;
    Platform::Engine::Ref<Platform::Ui::Button> HealthBoosterButton;
    Platform::Engine::Ref<Platform::Ui::Button> MagnetBoosterButton;
    Platform::Engine::Ref<Platform::Ui::Button> DestroyWaspBoosterButton;
    Platform::Engine::Ref<BoosterPriceView> HealthBoosterView;
    Platform::Engine::Ref<BoosterPriceView> MagnetBoosterView;
    Platform::Engine::Ref<BoosterPriceView> DestroyWaspView;
    Platform::Engine::Ref<Platform::Render::Text> FreeHealthBoosterText;
    Platform::Engine::Ref<Platform::Render::Text> FreeMagnetBoosterText;
    Platform::Engine::Ref<Platform::Render::Text> FreeDestroyWaspBoosterText;
    Platform::Engine::Ref<Platform::Engine::GameObject> FreeHealthBoosterHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> FreeMagnetBoosterHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> FreeDestroyWaspBoosterHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> HealthBoosterHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> MagnetBoosterHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> DestroyWaspBoosterHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> HealthDecrease;
    Platform::Engine::Ref<Platform::Engine::CanvasGroup> Group;
    Audio::AudioClipPtr SoundHealthDecrease;
    Audio::AudioClipPtr SfxMusic;

    // How long the red flash of a lost life shows, in real time.
    static constexpr std::int64_t HealthDecreaseFlashMilliseconds = 400;

    void Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
              std::shared_ptr<IOrangeryService> orangeryService, std::shared_ptr<IOrangeryModel> orangeryModel);
    using InjectMethods = Platform::Di::Extend<Fablegrove::Common::AView::InjectMethods, &OrangeryView::Init>;

    // The playfield's reports: a life lost (basket or ground), a flower caught (inside of the basket).
    void PlayerHealthDecrease();
    void FlowerCountIncrease();

    // Bound to the booster buttons.
    void HealthBooster();
    void MagnetBooster();
    void WaspDestroyBooster();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowProgress();
    void OnHealthDecrease();
    void OnHealthIncrease();
    void OnPauseChanged(bool paused);
    void UpdateBoosterButtons();
    static void UpdateBoosterView(std::int32_t freeLeft, const std::optional<Balance::CurrencyValue>& price,
                                  Platform::Render::Text* freeText, Platform::Engine::GameObject* freeHint,
                                  Platform::Engine::GameObject* hint, BoosterPriceView* priceView);
    void ShowLives();
    void PlayHeart(const char* animation);

    Platform::Tasks::Task<> FlashHealthDecreaseAsync();
    Platform::Tasks::Task<> HealthBoosterAsync();
    Platform::Tasks::Task<> MagnetBoosterAsync();
    Platform::Tasks::Task<> WaspDestroyBoosterAsync();

    std::shared_ptr<Common::IReadOnlyGameContainer> _gameContainer;
    std::shared_ptr<IOrangeryService> _orangeryService;
    std::shared_ptr<IOrangeryModel> _orangeryModel;
    Platform::Engine::PerInstance<Detail::OrangeryViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games::Orangery
