#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "games/common/IReadOnlyGameContainer.h"
#include "games/potions/BackgroundView.h"
#include "games/potions/BoosterPriceView.h"
#include "games/potions/FlaskView.h"
#include "games/potions/IPotionsModel.h"
#include "games/potions/IPotionsService.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Platform::Anim {
class Animator;
}
namespace Platform::Engine {
class CanvasGroup;
class GameObject;
class Transform;
} // namespace Platform::Engine
namespace Platform::Render {
class Text;
}
namespace Platform::Ui {
class Button;
}

namespace Quillmoor::Fablegrove::Games::Potions {

namespace Detail {
// What the potions view keeps while it runs; a copy starts without it.
struct PotionsViewRuntime {
    // The running animation's source; none while no animation runs.
    std::optional<Platform::Tasks::CancellationTokenSource> cancelAnimation;
    std::vector<std::int32_t> flasksInRow;
    std::int32_t selected = -1;
    std::vector<Platform::Core::Subscription> subscriptions;
};
} // namespace Detail

// The potions scene's main view: the level's flasks in rows, two taps to pour one flask into another, an
// animation for every change of the model (a level coming into view, an added flask, a pour; an undo shows
// at once) and the booster buttons with their free uses or prices. At most one animation runs: a new one,
// an undo and every tap end the running one at once in its final state. The level's end is checked after a
// level came into view and after every pour, never while an animation runs.
class PotionsView final : public Platform::Engine::ComponentT<PotionsView, Fablegrove::Common::AView> {
public:
    // Set by whoever builds the scene.
    Platform::Engine::Ref<Platform::Engine::Transform> Root;
    // At least one: the first is the template of the others.
    std::vector<Platform::Engine::Ref<FlaskView>> Flasks;
    Platform::Engine::Ref<BackgroundView> Background;
    float AddFlaskAnimationDuration = 0.25f;
    float PourMovementDuration = 0.25f;
    float FlaskAppearanceDelay = 0.05f;
    float HorizontalSpacing = 1.2f;
    float VerticalSpacing = 3.f;
    Platform::Engine::Ref<Platform::Ui::Button> UndoButton;
    Platform::Engine::Ref<Platform::Ui::Button> AddFlaskButton;
    Platform::Engine::Ref<BoosterPriceView> UndoPriceView;
    Platform::Engine::Ref<BoosterPriceView> RestartPriceView;
    Platform::Engine::Ref<BoosterPriceView> AddFlaskPriceView;
    Platform::Engine::Ref<Platform::Render::Text> FreeUndoText;
    Platform::Engine::Ref<Platform::Render::Text> FreeRestartText;
    Platform::Engine::Ref<Platform::Render::Text> FreeAddFlaskText;
    Platform::Engine::Ref<Platform::Engine::GameObject> FreeUndoHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> FreeRestartHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> FreeAddFlaskHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> UndoHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> RestartHint;
    Platform::Engine::Ref<Platform::Engine::GameObject> AddFlaskHint;
    Platform::Engine::Ref<Platform::Engine::CanvasGroup> CanvasGroup;
    Platform::Engine::Ref<Platform::Engine::GameObject> Loading;
    // Its bool "hidden" slides the panel away.
    Platform::Engine::Ref<Platform::Anim::Animator> BottomHudAnimator;
    Platform::Engine::Ref<Platform::Render::Text> CurrentLevelText;
    Audio::AudioClipPtr Music;
    Audio::AudioClipPtr SfxPick;

    void Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
              std::shared_ptr<IPotionsModel> potionsModel, std::shared_ptr<IPotionsService> potionsService);
    using InjectMethods = Platform::Di::Extend<Fablegrove::Common::AView::InjectMethods, &PotionsView::Init>;

    // Bound to the booster buttons.
    void UndoAction();
    void AddFlask();
    void RestartLevel();

    // The selected flask, -1 for none.
    std::int32_t Selected() const { return _runtime.selected; }
    bool IsAnimating() const { return _runtime.cancelAnimation.has_value(); }
    const std::vector<std::int32_t>& FlasksInRow() const { return _runtime.flasksInRow; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnFlaskClicked(std::int32_t index, bool isSealed);
    void OnBackgroundClicked();
    void OnLevelLoaded();
    void OnFlasksAdded();
    void OnPotionPoured(std::int32_t fromIndex, std::int32_t toIndex);
    void OnActionUndone(std::int32_t fromIndex, std::int32_t toIndex);

    Platform::Tasks::Task<> ShowLevelAsync();
    Platform::Tasks::Task<> AppearFlasksAsync(bool wereShown, float scale, Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> ShowAddedFlaskAsync();
    Platform::Tasks::Task<> AddFlaskCoreAsync(float scale, Platform::Tasks::CancellationToken token);
    Platform::Tasks::Task<> PourAsync(std::int32_t fromIndex, std::int32_t toIndex);
    Platform::Tasks::Task<> PourCoreAsync(std::int32_t fromIndex, std::int32_t toIndex, bool pourRight,
                                          Platform::Tasks::CancellationToken token);

    // Ends the running animation (and any it set off while ending), then starts a new one.
    Platform::Tasks::CancellationToken BeginAnimation();
    void CancelAnimation();
    void EndAnimation(const Platform::Tasks::CancellationToken& token);
    // After an animation of the whole field: a failure is logged, an animation cut short is laid out at once
    // from the model, and its source let go. False, and nothing done, while the view is being destroyed.
    bool SettleAnimation(const Platform::Tasks::TaskOutcome<>& outcome, const Platform::Tasks::CancellationToken& token);

    void ValidateFlasksCount(std::int32_t count);
    void CalculateFlasksInRow(std::int32_t count);
    float CalculateRootScale() const;
    Platform::Engine::Vector3 CalculatePositionForFlask(std::int32_t index) const;
    // Lays everything out at once from the model.
    void UpdateFlasks();
    void LogLayout() const;
    void UpdateBoosterButtons();
    static void UpdateBoosterView(std::int32_t freeLeft, const std::optional<Balance::CurrencyValue>& price,
                                  Platform::Render::Text* freeText, Platform::Engine::GameObject* freeHint,
                                  Platform::Engine::GameObject* hint, BoosterPriceView* priceView);
    FlaskView* FlaskAt(std::int32_t index) const;
    void Deselect();

    std::shared_ptr<Common::IReadOnlyGameContainer> _gameContainer;
    std::shared_ptr<IPotionsModel> _potionsModel;
    std::shared_ptr<IPotionsService> _potionsService;
    Platform::Engine::PerInstance<Detail::PotionsViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
