#pragma once

#include "economy/panels/StarPanelView.h"
#include "economy/tutorial/ITutorialService.h"
#include "framework/audio/IAudioService.h"
#include "framework/balance/CurrencyType.h"
#include "framework/screenlocation/IScreenLocationService.h"
#include "platform/anim/Animator.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Text.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Slider.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace Quillmoor::Fablegrove::Panels {

namespace Detail {
// What the dust panel learns while it runs; a copy starts without it.
struct DustPanelRuntime {
    // Exists while an animation sequence runs.
    std::optional<Platform::Tasks::TaskCompletionSource<>> waitForAnimation;
    // The currencies whose change waits to be shown, each at most once.
    std::deque<Balance::CurrencyType> animations;
    // Lives from enabling to disabling.
    std::optional<Platform::Tasks::CancellationTokenSource> cancelOnDisable;
    std::int64_t dustValue = 0;
};
} // namespace Detail

// The star panel with the dust bar that fills up to a star. Dust coming in and dust turning into stars
// are played one after another: the bar rolls up (with a looping sound), the stars arrive (with a sound of
// their own), and the bar starts again from empty with what is left. While it is enabled the panel is
// where flying dust lands and the screen anchor "DustPanel"; it shows the star-panel tutorial step on the
// board once there are stars, and others can wait for its animation to end.
class DustPanelView final : public Platform::Engine::ComponentT<DustPanelView, StarPanelView> {
public:
    static constexpr const char* DustToStarTrigger = "dustToStar";
    static constexpr const char* StarToDustTrigger = "starToDust";
    static constexpr const char* CollectTrigger = "collect";
    static constexpr const char* ScreenLocationName = "DustPanel";
    // Seconds the bar takes to roll from one amount to the next.
    static constexpr float RollUpTime = 0.667f;

    // The camera is the common camera injection: none on a screen-space overlay, whose world units are
    // screen pixels.
    void Init(std::shared_ptr<ScreenLocation::IScreenLocationService> screenLocationService,
              std::shared_ptr<Tutorial::ITutorialService> tutorialService,
              Platform::Di::Optional<Platform::Engine::Camera> camera);
    using InjectMethods = Platform::Di::Extend<StarPanelView::InjectMethods, &DustPanelView::Init>;

    // Set by whoever builds the panel (app/PanelSetup.cpp for the game); the bar and the counter may be
    // left out.
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorDustIcon;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorDustText;
    Platform::Engine::Ref<Platform::Anim::Animator> AnimatorProgress;
    Platform::Engine::Ref<Platform::Ui::Slider> ProgressDust;
    Platform::Engine::Ref<Platform::Render::Text> TextDust;
    Platform::Engine::Ref<Platform::Engine::Transform> OriginDust;
    Audio::AudioClipPtr SfxDustAwarded;
    Audio::AudioClipPtr SfxStarAwarded;

    // Ends when the running animation sequence has ended (at once when none runs); cancelled when the
    // panel is destroyed during the sequence.
    Platform::Tasks::Task<> WaitForAnimationAsync() const;
    bool IsAnimating() const noexcept { return _runtime.waitForAnimation.has_value(); }

    // The dust amount last shown.
    std::int64_t DustValue() const noexcept { return _runtime.dustValue; }
    // Where flying dust lands: the screen point of the dust origin.
    Platform::Engine::Vector3 OriginScreenPosition() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCurrencyStateUpdated(Balance::CurrencyType currencyType, bool animated) override;

private:
    Platform::Tasks::Task<> OnCurrencyStateUpdatedAsync(Balance::CurrencyType currencyType, bool animated);
    Platform::Tasks::Task<> PlayAnimationsAsync(bool animated);
    Platform::Tasks::Task<> PlaySequenceAsync(bool animated, Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> PlayDustProgressAsync(std::int64_t from, std::int64_t to,
                                                  Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> RollUpAsync(std::int64_t from, std::int64_t to, float time,
                                        Platform::Tasks::CancellationToken token);
    // Triggers the animator and waits for its state; a panel without that animator goes on at once.
    static Platform::Tasks::Task<> PlayTriggerAsync(Platform::Anim::Animator* animator, const char* trigger,
                                                    Platform::Tasks::CancellationToken token);

    void ShowDust(std::int64_t amount);
    void UpdateState(Balance::CurrencyType currencyType, bool animated);
    void CheckTutorial();
    void EndSequence();

    std::shared_ptr<ScreenLocation::IScreenLocationService> _screenLocationService;
    std::shared_ptr<Tutorial::ITutorialService> _tutorialService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    Platform::Engine::PerInstance<Detail::DustPanelRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Panels
