/*
 * Drives the builder's screen from two sources: model events rebuild the location or play a
 * block's completion, and the service's mode event switches the buttons, panels and HUD. A data
 * change clears what is shown, cancels the load under way and starts another, which ends in a
 * location view, the coming-soon layer or an empty screen. The loaded template's handle is held as
 * long as its instance and given up in ClearLocation. Tutorial steps are tied in along the way:
 * the star step locks scrolling, and finished block completions unlock it.
 */
#include "builder/builder/BuilderView.h"

#include "builder/builder/ILocation.h"
#include "framework/balance/CurrencyType.h"
#include "framework/common/animation/AnimatorExtensions.h"
#include "framework/common/extensions/ExpBackoffTools.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Tasks.h"

#include <functional>
#include <utility>

namespace Quillmoor::Fablegrove::Builder {

using Platform::Engine::GameObject;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Outcome;
using Platform::Tasks::Task;
using Tutorial::TutorialType;

namespace {
using LoadedTemplate = std::shared_ptr<std::optional<Platform::Assets::AssetHandle<GameObject>>>;

// One attempt of the back-off: the load, kept where the retry finds it. A load that arrives for an attempt
// whose wait was given up is released at once.
Task<> LoadTemplateAsync(std::string address, CancellationToken token, LoadedTemplate into) {
    auto handle = co_await Platform::Assets::Addressables::LoadAssetAsync<GameObject>(address, token);
    if (token.IsCancellationRequested()) {
        handle.Release();
        throw Platform::Core::OperationCanceledException();
    }
    *into = std::move(handle);
}
} // namespace

void BuilderView::Init(std::shared_ptr<IBuilderModel> builderModel, std::shared_ptr<IBuilderService> builderService,
                       std::shared_ptr<Balance::IBalanceModel> balanceModel, std::shared_ptr<Hud::IHudService> hudService,
                       std::shared_ptr<Tutorial::ITutorialService> tutorialService) {
    _builderModel = std::move(builderModel);
    _builderService = std::move(builderService);
    _balanceModel = std::move(balanceModel);
    _hudService = std::move(hudService);
    _tutorialService = std::move(tutorialService);
}

void BuilderView::Awake() {
    if (auto* reveal = ButtonReveal.Get()) {
        _runtime.revealClicked = reveal->OnClick.Subscribe([this] { OnButtonRevealClick(); });
    }
    if (auto* back = ButtonBack.Get()) {
        _runtime.backClicked = back->OnClick.Subscribe([this] { OnButtonBackClick(); });
    }
}

void BuilderView::Start() {
    AView::Start();
    // Start loads no location itself; one appears with the next data change or when
    // LoadCurrentLocationAsync is called from outside.
    _runtime.dataChanged = _builderModel->DataChanged.Subscribe([this] { UpdateLocation(); });
    _runtime.blockCompleted = _builderModel->BlockCompleted.Subscribe(
        [this](const std::shared_ptr<const IBlock>& block) { OnBlockCompleted(block); });
    _runtime.modeChanged = _builderService->ModeChanged.Subscribe([this](BuilderMode mode) { UpdateMode(mode); });
    // The event reports only later changes, so the mode already set is applied by hand once.
    UpdateMode(_builderService->Mode());
    _tutorialService->TryShowStep(TutorialType::GameRules);
}

void BuilderView::OnEnable() {
    // Does nothing when enabled before Init has supplied the model, tutorial and balance.
    if (!_builderModel || !_tutorialService || !_balanceModel) {
        return;
    }
    const auto location = _builderModel->CurrentLocation();
    // TryShowStep comes last because it has an effect: the step may appear only on the first
    // location, with no block completed and at least one star to spend. Scrolling is then locked
    // until BlockCompletedAsync turns it on again.
    if (location && _builderModel->IsFirstLocation() && location->CompletedBlocks() == 0 && HasStars() &&
        _tutorialService->TryShowStep(TutorialType::BuilderStars)) {
        SetScrollEnabled(false);
    }
}

void BuilderView::OnDisable() {
    if (auto* root = LocationRoot.Get()) {
        // Only the horizontal position goes back to the start; the height set in the layout is
        // kept.
        root->SetAnchoredPosition({0.f, root->AnchoredPosition().y});
    }
    if (_tutorialService) {
        _tutorialService->HideStep(TutorialType::BuilderStars);
        _tutorialService->HideStep(TutorialType::BuilderScroll);
    }
}

void BuilderView::OnDestroy() {
    // Set before the rest of the teardown, so a BlockCompletedAsync that resumes during it leaves
    // the scroll view alone.
    _runtime.destroying = true;
    AView::OnDestroy();
    _runtime.dataChanged.Dispose();
    _runtime.blockCompleted.Dispose();
    _runtime.modeChanged.Dispose();
    _runtime.revealClicked.Dispose();
    _runtime.backClicked.Dispose();
    _runtime.scrolled.Dispose();
    ClearLocation();
}

bool BuilderView::HasStars() const {
    return _balanceModel->GetCurrencyValue(Balance::CurrencyType::Star) > 0;
}

void BuilderView::UpdateMode(BuilderMode mode) {
    // Every mode but Default hides the HUD, play button and home state, but Back reacts only in
    // Reveal. In a third mode it would be visible and not clickable.
    const bool home = mode == BuilderMode::Default;
    _hudService->SetVisible(home);
    if (auto* reveal = ButtonReveal.Get()) {
        reveal->SetInteractable(home);
    }
    if (auto* play = ButtonPlay.Get()) {
        play->SetActive(home);
    }
    if (auto* back = ButtonBack.Get()) {
        back->GetGameObject().SetActive(!home);
        back->SetInteractable(mode == BuilderMode::Reveal);
    }
    if (auto* panels = AnimatorPanels.Get()) {
        panels->SetBool(RevealBool, !home);
    }
    if (mode == BuilderMode::Reveal) {
        CheckScrollTutorial();
    }
}

void BuilderView::OnButtonRevealClick() {
    // With 0 stars the click is ignored and the mode stays as it is.
    if (HasStars()) {
        _builderService->SetMode(BuilderMode::Reveal);
    }
}

void BuilderView::OnButtonBackClick() {
    _builderService->SetMode(BuilderMode::Default);
}

void BuilderView::CheckScrollTutorial() {
    const auto location = _builderModel->CurrentLocation();
    if (location && _builderModel->IsFirstLocation()) {
        // The scroll step waits for the step before it on the first location.
        const auto before = location->CompletedBlocks() > 0 ? TutorialType::BuilderPlay : TutorialType::BuilderStars;
        // With 0 completed blocks BuilderStars must be done, with 1 or more BuilderPlay. From the
        // second location on, no earlier step is asked for.
        if (!_tutorialService->IsStepCompleted(before)) {
            return;
        }
    }
    // The listener is tested first, so a scroll step still waiting for its scroll is not shown a
    // second time.
    if (_runtime.scrolled.IsActive() || !_tutorialService->TryShowStep(TutorialType::BuilderScroll)) {
        return;
    }
    if (auto* scroll = Scroll.Get()) {
        _runtime.scrolled = scroll->OnValueChanged.Subscribe([this](Platform::Engine::Vector2) {
            // The listener removes itself on the first value change, so one scroll completes the
            // step and the next ones do nothing here.
            _runtime.scrolled.Dispose();
            _tutorialService->CompleteStep(TutorialType::BuilderScroll);
        });
    }
}

void BuilderView::SetScrollEnabled(bool enabled) {
    if (auto* scroll = Scroll.Get()) {
        scroll->SetEnabled(enabled);
    }
}

void BuilderView::UpdateLocation() {
    ClearLocation();
    LoadCurrentLocationAsync(CancelOnDestroy()).Forget(GetLog());
}

// Replaces only the load, not what is on screen: a caller that already shows a location must clear
// it first, as UpdateLocation does.
Task<> BuilderView::LoadCurrentLocationAsync(CancellationToken cancellationToken) {
    // A newer load replaces one still under way: only one location view ever comes of them.
    if (_runtime.loading) {
        // The source leaves its slot before it is cancelled, so code run by the cancellation finds
        // no load under way.
        auto previous = std::move(*_runtime.loading);
        _runtime.loading.reset();
        Platform::Tasks::CancelAndDispose(previous);
    }
    // Three things can end the load: the caller's token, the destruction of the view, and a newer
    // load that cancels this source.
    _runtime.loading.emplace(CancellationTokenSource::CreateLinkedTokenSource(cancellationToken, CancelOnDestroy()));
    return Scope().Start(&BuilderView::LoadLocationCoreAsync, this, _runtime.loading->Token());
}

Task<> BuilderView::LoadLocationCoreAsync(CancellationToken token) {
    const auto location = _builderModel->CurrentLocation();
    if (!location) {
        co_return;
    }
    // Both conditions are needed: a location that is fully built but whose reward is still to be
    // collected is loaded like an unfinished one.
    if (location->IsCompleted() && location->IsRewardCollected()) {
        if (auto* comingSoon = ComingSoonTemplate.Get()) {
            auto& layer = Platform::Engine::Templates::Instantiate(*comingSoon, &GetTransform());
            layer.SetActive(true);
            _runtime.layerComingSoon = &layer;
        }
        co_return;
    }
    if (location->Asset().empty()) {
        co_return;
    }
    // Shared between this coroutine and the attempts, so an attempt that finishes late still has a
    // valid place to write to.
    auto loaded = std::make_shared<std::optional<Platform::Assets::AssetHandle<GameObject>>>();
    std::function<Task<>()> attempt = [address = location->Asset(), token, loaded] {
        return LoadTemplateAsync(address, token, loaded);
    };
    auto retries = Common::ExpBackoffTools::RetryWithExpBackoffAsync(
        std::move(attempt), Common::ExpBackoffTools::MaxRetriesCount, token, {}, Common::ExpBackoffTools::MinDelay,
        Common::ExpBackoffTools::MaxDelay, Common::ExpBackoffTools::ExpFactor, Common::ExpBackoffTools::Jitter);
    // Outcome turns a failure or cancellation into a value, so the clean-up below runs and the
    // task itself ends normally.
    const auto outcome = co_await Outcome(retries);
    // Success alone is not enough: the token may be cancelled just as the last attempt delivers.
    // The handle is then already stored and must be released here, as nobody else will.
    if (!outcome.IsSucceeded() || token.IsCancellationRequested() || !*loaded) {
        if (*loaded && loaded->value().IsValid()) {
            loaded->value().Release();
        }
        // A retry that succeeded but was overtaken by a cancellation has neither an error nor a
        // cancelled outcome, so it ends without a log entry.
        if (outcome.Error()) {
            GetLog().Exception(outcome.Error());
        } else if (outcome.IsCanceled()) {
            GetLog().Exception(std::make_exception_ptr(Platform::Core::OperationCanceledException()));
        }
        co_return;
    }
    // The handle moves into the runtime before the instance is made and stays there until
    // ClearLocation, because the instance uses the template's assets.
    _runtime.locationTemplate = std::move(**loaded);
    auto& view = Instantiator()->InstantiatePrefabForComponent(*_runtime.locationTemplate->Result()->GetComponent<LocationView>(),
                                                                LocationRoot.Get());
    _runtime.locationView = &view;
    view.HintShown = [this](int direction) { OnHintShown(direction); };
}

// Each part is tested on its own, so calling this with nothing shown is fine. It does not stop a
// load under way; LoadCurrentLocationAsync and the destroy token do that.
void BuilderView::ClearLocation() {
    if (_runtime.locationTemplate) {
        if (_runtime.locationTemplate->IsValid()) {
            _runtime.locationTemplate->Release();
        }
        _runtime.locationTemplate.reset();
    }
    if (_runtime.locationView) {
        Platform::Engine::Destroy(&_runtime.locationView->GetGameObject());
        _runtime.locationView = nullptr;
    }
    if (_runtime.layerComingSoon) {
        Platform::Engine::Destroy(_runtime.layerComingSoon.Get());
        _runtime.layerComingSoon = nullptr;
    }
}

void BuilderView::OnBlockCompleted(std::shared_ptr<const IBlock> block) {
    _tutorialService->CompleteStep(TutorialType::BuilderStars);
    Scope().Start(&BuilderView::BlockCompletedAsync, this, std::move(block)).Forget(GetLog());
}

Task<> BuilderView::BlockCompletedAsync(std::shared_ptr<const IBlock> block) {
    // Counts overlapping completions so that only the last one unlocks scrolling. With two running
    // the count is 2; the first to end leaves 1 and the lock stays, the second brings 0 and lifts
    // it.
    ++_runtime.blockRefCount;
    SetScrollEnabled(false);
    if (auto* location = _runtime.locationView.Get()) {
        if (!SfxBlockComplete.empty() && AudioService()) {
            const auto pick = Platform::Engine::Random::Range(0, static_cast<int>(SfxBlockComplete.size()));
            if (const auto& clip = SfxBlockComplete[static_cast<std::size_t>(pick)]) {
                AudioService()->PlayOneShot(clip);
            }
        }
        // Outcome swallows a failed or cancelled animation; an exception here would skip the
        // decrement below and leave scrolling locked for good.
        co_await Outcome(location->PlayBlockCompletionAsync(std::move(block)));
    }
    if (--_runtime.blockRefCount == 0 && !_runtime.destroying) {
        SetScrollEnabled(true);
    }
}

void BuilderView::OnHintShown(int direction) {
    if (SfxHint && AudioService()) {
        AudioService()->PlayOneShot(SfxHint);
    }
    // A positive direction picks the right arrow and a negative one the left; 0 plays the hint
    // sound alone.
    const auto arrow = direction > 0 ? AnimatorHintRight : direction < 0 ? AnimatorHintLeft : nullptr;
    if (arrow) {
        Scope().Start(&BuilderView::PlayArrowAsync, this, arrow).Forget(GetLog());
    }
}

Task<> BuilderView::PlayArrowAsync(Platform::Engine::Ref<Platform::Anim::Animator> arrow) {
    co_await Outcome(Common::AnimatorExtensions::WaitForAnimation(*arrow, HintTrigger, CancelOnDestroy()));
}

} // namespace Quillmoor::Fablegrove::Builder
