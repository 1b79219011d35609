/*
 * Shows whether the drop machine can be used and turns a tap into a drop request. Board events and
 * the view's own charge lead to UpdateState, which writes the answer of IsActive to the animators.
 * A tap starts ChargeMachineAsync, which gives its feedback at once, waits one frame and then
 * passes the screen path to the service. Init has to supply the services before Start subscribes
 * to the board. The cancellation source made in OnEnable and dropped in OnDisable ties a running
 * charge to the time the view is enabled.
 */
#include "economy/dropmachine/DropMachineView.h"

#include "economy/hud/HudSyncHold.h"
#include "framework/common/extensions/TransformExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

namespace Quillmoor::Fablegrove::DropMachine {

using Platform::Tasks::Task;
using Tutorial::TutorialType;

// The parameter names are hashed once here, so later animator calls can use the integers.
DropMachineView::DropMachineView()
    : _clickHash(Platform::Anim::Animator::StringToHash(ClickTrigger)),
      _forceHash(Platform::Anim::Animator::StringToHash(ForceTrigger)),
      _activeHash(Platform::Anim::Animator::StringToHash(ActiveParameter)) {}

void DropMachineView::Init(std::shared_ptr<IDropMachineModel> dropMachineModel,
                           std::shared_ptr<IDropMachineService> dropMachineService,
                           Platform::Di::Optional<Platform::Engine::Camera> camera,
                           std::shared_ptr<Hud::IHudService> hudService,
                           std::shared_ptr<Balance::IBalanceService> balanceService,
                           std::shared_ptr<Tutorial::ITutorialService> tutorialService,
                           std::shared_ptr<Merge::IMergeModel> mergeModel) {
    _dropMachineModel = std::move(dropMachineModel);
    _dropMachineService = std::move(dropMachineService);
    _camera = camera.value.get();
    _hudService = std::move(hudService);
    _balanceService = std::move(balanceService);
    _tutorialService = std::move(tutorialService);
    _mergeModel = std::move(mergeModel);
}

// A cleared cell may be the first free one, so it also offers the tutorial step; other field
// updates refresh only the animators.
void DropMachineView::Start() {
    AView::Start();
    _runtime.subscriptions.push_back(_mergeModel->CellCleared.Subscribe([this] {
        UpdateState(false);
        CheckDropMachineTutorial();
    }));
    _runtime.subscriptions.push_back(_mergeModel->FieldUpdated.Subscribe([this] { UpdateState(false); }));
    // The first update is forced, so the animators also get the force trigger along with their
    // starting state.
    UpdateState(true);
}

void DropMachineView::OnEnable() {
    _runtime.cancelOnDisable.emplace(Platform::Tasks::CancellationTokenSource());
    CheckDropMachineTutorial();
}

void DropMachineView::OnDisable() {
    if (_runtime.cancelOnDisable) {
        // The source is moved out and the slot emptied before cancelling, so code that runs during
        // the cancellation finds no source that is about to be disposed.
        auto source = std::move(*_runtime.cancelOnDisable);
        _runtime.cancelOnDisable.reset();
        Platform::Tasks::CancelAndDispose(source);
    }
    if (_tutorialService) {
        _tutorialService->HideStep(TutorialType::DropMachine);
    }
}

void DropMachineView::OnDestroy() {
    // The handlers capture this view, so they are dropped before the base class tears it down.
    _runtime.subscriptions.clear();
    AView::OnDestroy();
}

// Also false before Init has supplied the models. A price of 3 with no free cell gives false, as
// does a free cell with a price of 0.
bool DropMachineView::IsActive() const {
    return _dropMachineModel && _mergeModel && _dropMachineModel->EnergyPrice() > 0 && _mergeModel->FreeCellsCount() > 0;
}

void DropMachineView::UpdateState(bool force) {
    const bool active = IsActive();
    // Both animators get the same values, and one that was not assigned is skipped.
    for (auto* animator : {Animator.Get(), BgAnimator.Get()}) {
        if (!animator) {
            continue;
        }
        animator->SetBool(_activeHash, active);
        if (force) {
            animator->SetTrigger(_forceHash);
        }
    }
}

void DropMachineView::CheckDropMachineTutorial() {
    // The step is offered only while a cell is free, since the tap it teaches would do nothing on
    // a full board.
    if (_tutorialService && _mergeModel && _mergeModel->FreeCellsCount() > 0) {
        _tutorialService->TryShowStep(TutorialType::DropMachine);
    }
}

void DropMachineView::OnPointerClick(Platform::Ui::PointerEventData&) {
    if (!IsActive()) {
        return;
    }
    Scope().Start(&DropMachineView::ChargeMachineAsync, this).Forget(GetLog());
}

Task<> DropMachineView::ChargeMachineAsync() {
    // Comes before the tutorial, the counter and the sound, so a player without energy triggers
    // none of them. The service takes the real price later.
    if (!_balanceService->ValidateEnoughCurrency(Balance::CurrencyType::Energy, 1)) {
        co_return;
    }
    if (_tutorialService) {
        _tutorialService->CompleteStep(TutorialType::DropMachine);
    }
    // Released once on every way out: the counter comes back to the balance whatever the drop spends.
    Hud::HudSyncHold hold(_hudService);
    _hudService->AdjustCurrencyValue(Balance::CurrencyType::Energy, -1);
    GetLog().Info("DropMachine charged");
    if (auto* click = ClickAnimator.Get()) {
        click->SetTrigger(_clickHash);
    }
    if (SfxClick && AudioService()) {
        AudioService()->PlayOneShot(SfxClick);
    }
    // Taken before the wait because OnDisable empties the slot. The same token goes to the
    // service, so disabling the view also cancels a drop in flight.
    const auto token = _runtime.cancelOnDisable ? _runtime.cancelOnDisable->Token() : Platform::Tasks::CancellationToken();
    auto frame = Platform::Tasks::NextFrame(token);
    const auto waited = co_await Platform::Tasks::Outcome(frame);
    if (waited.Error()) {
        GetLog().Exception(waited.Error());
        co_return;
    }
    IDropMachineService::ScreenPath path;
    path.reserve(DropPath.size());
    for (const auto& point : DropPath) {
        // Points that are gone are left out, and the remaining ones keep their order along the
        // path.
        if (auto* transform = point.Get()) {
            path.push_back(Common::TransformExtensions::ScreenPosition(*transform, _camera.Get()));
        }
    }
    GetLog().Info("DropMachine started...");
    _dropMachineService->DropItems(std::move(path), 0.f, token);
    // A drop uses up a free cell, so the machine may have to show itself as inactive now.
    UpdateState(false);
}

void DropMachineIdleAnimationStateView::OnStateEnter(Platform::Anim::Animator& animator,
                                                     const Platform::Anim::AnimatorStateInfo&, int) {
    // The flag is set whatever the lookup finds, so an animator without the component is searched
    // once and not on each entry.
    if (!_looked) {
        _looked = true;
        _animationView = animator.GetComponent<DropMachineAnimationView>();
    }
    if (auto* view = _animationView.Get()) {
        view->Idle();
    }
}

} // namespace Quillmoor::Fablegrove::DropMachine
