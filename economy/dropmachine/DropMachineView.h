#pragma once

#include "board/dropmachine/IDropMachineModel.h"
#include "board/dropmachine/IDropMachineService.h"
#include "board/merge/IMergeModel.h"
#include "economy/balance/IBalanceService.h"
#include "economy/hud/IHudService.h"
#include "economy/tutorial/ITutorialService.h"
#include "framework/audio/IAudioService.h"
#include "framework/common/bases/AView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Subscription.h"
#include "platform/di/Types.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerInstance.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/ui/EventHandlers.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Quillmoor::Fablegrove::DropMachine {

namespace Detail {
struct DropMachineViewRuntime {
    // Exists while the view is enabled; a charge waiting for its frame ends with it.
    std::optional<Platform::Tasks::CancellationTokenSource> cancelOnDisable;
    std::vector<Platform::Core::Subscription> subscriptions;
};
} // namespace Detail

// The drop machine on the board screen: its animators show whether it can drop (a price and a free cell),
// a tap charges it (the click's sound and animation, the HUD's energy one lower at once) and asks the drop
// machine for an item that flies in along the machine's path. It offers and hides the drop machine's
// tutorial step.
class DropMachineView final : public Platform::Engine::ComponentT<DropMachineView, Common::AView>,
                              public Platform::Ui::IPointerClickHandler {
public:
    void Init(std::shared_ptr<IDropMachineModel> dropMachineModel, std::shared_ptr<IDropMachineService> dropMachineService,
              Platform::Di::Optional<Platform::Engine::Camera> camera, std::shared_ptr<Hud::IHudService> hudService,
              std::shared_ptr<Balance::IBalanceService> balanceService,
              std::shared_ptr<Tutorial::ITutorialService> tutorialService, std::shared_ptr<Merge::IMergeModel> mergeModel);
    using InjectMethods = Platform::Di::Extend<Common::AView::InjectMethods, &DropMachineView::Init>;

    // Set by whoever builds the machine: the points the item flies along, the machine's, its background's
    // and the click's animators, and the click's sound.
    std::vector<Platform::Engine::Ref<Platform::Engine::Transform>> DropPath;
    Platform::Engine::Ref<Platform::Anim::Animator> Animator;
    Platform::Engine::Ref<Platform::Anim::Animator> BgAnimator;
    Platform::Engine::Ref<Platform::Anim::Animator> ClickAnimator;
    Audio::AudioClipPtr SfxClick;

    static constexpr const char* ClickTrigger = "click";
    static constexpr const char* ForceTrigger = "force";
    static constexpr const char* ActiveParameter = "active";

    DropMachineView();

    // Whether the machine can drop now: a price above 0 and a free cell.
    bool IsActive() const;
    void UpdateState(bool force);
    void OnPointerClick(Platform::Ui::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CheckDropMachineTutorial();
    Platform::Tasks::Task<> ChargeMachineAsync();

    int _clickHash;
    int _forceHash;
    int _activeHash;
    std::shared_ptr<IDropMachineModel> _dropMachineModel;
    std::shared_ptr<IDropMachineService> _dropMachineService;
    Platform::Engine::Ref<Platform::Engine::Camera> _camera;
    std::shared_ptr<Hud::IHudService> _hudService;
    std::shared_ptr<Balance::IBalanceService> _balanceService;
    std::shared_ptr<Tutorial::ITutorialService> _tutorialService;
    std::shared_ptr<Merge::IMergeModel> _mergeModel;
    Platform::Engine::PerInstance<Detail::DropMachineViewRuntime> _runtime;
};

// Calls back when the machine's idle animation is reached (an animation event of the machine's art).
class DropMachineAnimationView final : public Platform::Engine::ComponentT<DropMachineAnimationView> {
public:
    Platform::Engine::PerInstance<std::function<void()>> OnIdle;

    void Idle() {
        if (OnIdle) {
            OnIdle();
        }
    }
};

// On the machine's idle state: entering it calls the machine's animation view back.
class DropMachineIdleAnimationStateView final : public Platform::Anim::StateMachineBehaviour {
public:
    void OnStateEnter(Platform::Anim::Animator& animator, const Platform::Anim::AnimatorStateInfo& state,
                      int layer) override;

private:
    Platform::Engine::Ref<DropMachineAnimationView> _animationView;
    bool _looked = false;
};

} // namespace Quillmoor::Fablegrove::DropMachine
