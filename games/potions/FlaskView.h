#pragma once

#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "games/potions/IPotionsModel.h"
#include "platform/core/Subscription.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/EventHandlers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Platform::Anim {
class Animator;
class Skeleton;
struct Slot;
} // namespace Platform::Anim

namespace Platform::Engine {
class SortingGroup;
class Transform;
} // namespace Platform::Engine

namespace Quillmoor::Fablegrove::Games::Potions {

namespace Detail {
// What a flask view finds and shows while it runs; a copy starts without it.
struct FlaskViewRuntime {
    std::array<std::shared_ptr<const IPotion>, 4> potions;
    std::array<Platform::Anim::Slot*, 4> waterfalls{};
    std::array<Platform::Anim::Slot*, 4> sections{};
    Platform::Anim::Slot* colorLine = nullptr;
    Platform::Anim::Skeleton* skeleton = nullptr;
    Platform::Engine::Ref<Platform::Anim::Animator> animator;
    Platform::Engine::Ref<Platform::Engine::SortingGroup> sortingGroup;
    std::optional<Platform::Tasks::TaskCompletionSource<>> waitForIdle;
    bool willBeUpdated = false;
    // The animator rests in an idle state (it tells through FlaskIdleStateBehaviour).
    bool isIdle = false;
    bool isSealed = false;
    std::int32_t filledTo = 0;
    Platform::Core::Subscription skeletonUpdated;
};
} // namespace Detail

// One flask: a skeleton whose slots take the colours of its potion layers, and an animator whose state
// machine drives the fill level ("filled_to"), the seal ("sealed"), a jump to the shown level ("force")
// and the side it pours to ("pour_right"). An animated change completes when the animator is back in an
// idle state. A tap reports the flask's sealed state through FlaskClicked.
class FlaskView final : public Platform::Engine::ComponentT<FlaskView, Fablegrove::Common::AView>,
                        public Platform::Ui::IPointerClickHandler {
public:
    static constexpr std::int32_t MaxPotionsPerFlask = 4;
    static constexpr const char* ColorLineSlotName = "color_line_angle_1";
    // Followed by 1 to 4.
    static constexpr const char* WaterfallSlotNameFormat = "waterfall_color_";
    // Bottom layer first.
    static constexpr std::array<const char*, 4> SectionSlotNames = {"color_1_2", "color_2_2", "color_3_2",
                                                                    "color_4_2"};
    static const int FilledToHash;
    static const int SealedHash;
    static const int ForceHash;
    static const int PourRightHash;

    // Spout points, when pouring to the right and to the left.
    Platform::Engine::Ref<Platform::Engine::Transform> PourRight;
    Platform::Engine::Ref<Platform::Engine::Transform> PourLeft;
    Platform::Engine::Vector3 SelectedScale{1.1f, 1.1f, 1.f};
    float AnimatorSpeed = 1.f;
    Audio::AudioClipPtr SfxFill;
    // After the flask was sealed.
    Audio::AudioClipPtr SfxRollOver;

    // Called on a tap with the flask's sealed state.
    std::function<void(bool)> FlaskClicked;

    // At least four layers, all the same potion as the first (which is there).
    static bool IsSealed(const IPotionsModel::Flask& flask);

    // Shows the layers at once; an animated change still running is cut short.
    void UpdateFlask(const IPotionsModel::Flask& potions);
    // Animates to the layers: a flask that gives layers away pours (to the right or the left) and changes
    // its colours once it has emptied; one that receives them shows the new colours as it fills. Completes
    // when the animator is idle again; the token's cancellation ends it with the layers shown at once.
    Platform::Tasks::Task<> UpdateFlaskAnimatedAsync(IPotionsModel::Flask potions,
                                                     Platform::Tasks::CancellationToken cancellationToken,
                                                     bool pourRight);
    void SetSelected(bool isSelected);
    // Where this flask must stand for its spout to be over `pourTo`.
    Platform::Engine::Vector3 GetPouringPosition(bool pourRight, Platform::Engine::Vector3 pourTo) const;
    // Ends the wait of an animated change.
    void CancelAnimation();
    // The animator reached an idle state (or left it): completes the wait of an animated change.
    void OnIdle();
    void OnLeftIdle();

    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;

    // What the flask shows.
    const std::array<std::shared_ptr<const IPotion>, 4>& ShownPotions() const { return _runtime.potions; }
    std::int32_t FilledTo() const { return _runtime.filledTo; }
    bool IsShownSealed() const { return _runtime.isSealed; }
    bool IsSelected() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Tasks::Task<> UpdateFlaskAnimatedCoreAsync(IPotionsModel::Flask potions,
                                                         Platform::Tasks::CancellationToken cancellationToken,
                                                         bool pourRight);
    void CopyPotions(const IPotionsModel::Flask& potions);
    void SetFilledTo(std::int32_t filledTo, bool force);
    void SetSealed(bool isSealed);
    void CancelIdleWait();
    // A flask that fills plays the fill sound, followed by the seal sound when it ends up sealed.
    void PlayFillSounds(bool sealed, bool poured, const Platform::Tasks::CancellationToken& cancellationToken);
    void UpdatePotionColors();

    // The scale at rest, taken when the first of a template's flasks woke: a copy made of a flask that is
    // selected (or on its way into view) keeps it instead of taking its original's passing size.
    Platform::Engine::Vector3 _initialScale = Platform::Engine::Vector3::One();
    bool _hasInitialScale = false;
    Platform::Engine::PerInstance<Detail::FlaskViewRuntime> _runtime;
};

} // namespace Quillmoor::Fablegrove::Games::Potions
