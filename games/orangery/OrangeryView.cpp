/*
 * Draws the model's state and passes player input to the service. Init has to supply the
 * container, service and model before Start, which subscribes to the model and draws the first
 * state. After that, model events redraw the lives, the progress and the pause state, while
 * catches, hits and granted boosters also refresh the buttons directly. Booster requests run as
 * coroutines that wait for the service's answer before the screen changes. OnDestroy undoes the
 * subscriptions and the music.
 */
#include "games/orangery/OrangeryView.h"

#include "framework/common/animation/SkeletonAnimationExtensions.h"
#include "framework/common/extensions/TextExtensions.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"

#include <string>

namespace Quillmoor::Fablegrove::Games::Orangery {

using Platform::Tasks::Task;

namespace {

// The three helpers accept null, so a scene may leave these references unset without each caller
// having to check.
void SetActive(Platform::Engine::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetInteractable(Platform::Ui::Button* button, bool interactable) {
    if (button) {
        button->SetInteractable(interactable);
    }
}

// A missing object counts as inactive, so a booster without an area keeps its button enabled.
bool IsActive(const Platform::Engine::GameObject* object) {
    return object && object->ActiveSelf();
}

} // namespace

void OrangeryView::Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
                        std::shared_ptr<IOrangeryService> orangeryService,
                        std::shared_ptr<IOrangeryModel> orangeryModel) {
    _gameContainer = std::move(gameContainer);
    _orangeryService = std::move(orangeryService);
    _orangeryModel = std::move(orangeryModel);
}

void OrangeryView::Start() {
    AView::Start();
    _runtime.healthDecreased = _orangeryModel->HealthDecreased.Subscribe([this] { OnHealthDecrease(); });
    _runtime.healthIncreased = _orangeryModel->HealthIncreased.Subscribe([this] { OnHealthIncrease(); });
    _runtime.progressBarChanged = _orangeryModel->ProgressBarChanged.Subscribe([this] { ShowProgress(); });
    _runtime.pauseChanged = _orangeryModel->PauseChanged.Subscribe([this](bool paused) { OnPauseChanged(paused); });
    // The events report later changes alone, so the state at the start is drawn by hand.
    ShowProgress();
    UpdateBoosterButtons();
    if (AudioService() && SfxMusic) {
        AudioService()->PlayMusic(SfxMusic);
        // Remembered so that OnDestroy stops the music if this view started it, and leaves other
        // music alone.
        _runtime.musicPlaying = true;
    }
}

void OrangeryView::OnDestroy() {
    AView::OnDestroy();
    // The handlers hold a bare this and must not outlive the view.
    _runtime.healthDecreased.Dispose();
    _runtime.healthIncreased.Dispose();
    _runtime.progressBarChanged.Dispose();
    _runtime.pauseChanged.Dispose();
    if (_runtime.musicPlaying && AudioService()) {
        AudioService()->StopMusic();
    }
}

void OrangeryView::PlayerHealthDecrease() {
    // The service goes first because the buttons are drawn from the model it changes: a hit that
    // takes 3 of 3 lives to 2 makes the extra life available.
    _orangeryService->PlayerHealthDecrease();
    UpdateBoosterButtons();
}

void OrangeryView::FlowerCountIncrease() {
    _orangeryService->FlowerCountIncrease();
    ShowProgress();
    UpdateBoosterButtons();
}

void OrangeryView::ShowProgress() {
    const auto target = _orangeryModel->FlowersToWin();
    if (ProgressBar) {
        // The slider gets the caught share of the target: 3 of 12 flowers give 0.25. A target of
        // zero, as there may be before a level is loaded, gives 0 instead of a division by zero.
        ProgressBar->SetValue(target > 0 ? static_cast<float>(_orangeryModel->FlowerCount()) / static_cast<float>(target)
                                         : 0.f);
    }
    if (LevelText) {
        LevelText->Value = std::to_string(_orangeryModel->CurrentLevel());
        if (auto* badge = LevelText->GetTransform().Parent()) {
            badge->GetGameObject().SetActive(!_gameContainer->IsBonusLevel());
        }
    }
}

void OrangeryView::ShowLives() {
    if (Lives) {
        Lives->Value = std::to_string(_orangeryModel->Health());
    }
}

void OrangeryView::PlayHeart(const char* animation) {
    Fablegrove::Common::SkeletonAnimationExtensions::PlayAnimation(LivesSkeleton.Get(), animation, false);
}

void OrangeryView::OnHealthDecrease() {
    ShowLives();
    PlayHeart("heart_decrease");
    SetActive(HealthDecrease.Get(), true);
    if (AudioService() && SoundHealthDecrease) {
        AudioService()->PlayOneShot(SoundHealthDecrease);
    }
    Scope().Start(&OrangeryView::FlashHealthDecreaseAsync, this).Forget(GetLog());
}

Task<> OrangeryView::FlashHealthDecreaseAsync() {
    // Real time lets the flash end even when engine time is scaled or stopped, and the token keeps
    // the wait from outlasting the view.
    auto shown = Platform::Tasks::Delay(HealthDecreaseFlashMilliseconds, Platform::Tasks::DelayType::Realtime,
                                        CancelOnDestroy());
    co_await shown;
    SetActive(HealthDecrease.Get(), false);
}

void OrangeryView::OnHealthIncrease() {
    ShowLives();
    PlayHeart("heart_increase");
    UpdateBoosterButtons();
}

void OrangeryView::OnPauseChanged(bool paused) {
    // Switching the whole group off leaves the state of the single buttons as it is, so nothing
    // has to be restored when the pause ends.
    if (Group) {
        Group->SetInteractable(!paused);
    }
}

void OrangeryView::HealthBooster() {
    // A button click has nothing to await, so the request runs in the view's scope and a failure
    // goes to the log. The other two boosters start the same way.
    Scope().Start(&OrangeryView::HealthBoosterAsync, this).Forget(GetLog());
}

void OrangeryView::MagnetBooster() {
    Scope().Start(&OrangeryView::MagnetBoosterAsync, this).Forget(GetLog());
}

void OrangeryView::WaspDestroyBooster() {
    Scope().Start(&OrangeryView::WaspDestroyBoosterAsync, this).Forget(GetLog());
}

Task<> OrangeryView::HealthBoosterAsync() {
    auto request = _orangeryService->HealthAdd();
    const bool granted = co_await request;
    // A refused request leaves the screen as it was.
    if (granted) {
        // Shows the new lives and refreshes the buttons.
        OnHealthIncrease();
    }
}

Task<> OrangeryView::MagnetBoosterAsync() {
    auto request = _orangeryService->MagnetActivate();
    const bool granted = co_await request;
    if (granted) {
        // The area has to be switched on before the refresh, since UpdateBoosterButtons reads its
        // active flag. In the other order the button would stay enabled while the magnet is
        // already on.
        SetActive(MagnetBoosted.Get(), true);
        UpdateBoosterButtons();
    }
}

Task<> OrangeryView::WaspDestroyBoosterAsync() {
    auto request = _orangeryService->WaspDestroy();
    const bool granted = co_await request;
    if (granted) {
        // Same order as for the magnet: the bubble's active flag is what disables its button.
        SetActive(DestroyWaspBoosted.Get(), true);
        UpdateBoosterButtons();
    }
}

void OrangeryView::UpdateBoosterButtons() {
    // An extra life is offered below the maximum: with 2 of 3 lives the button works, with 3 of 3
    // it does not. The magnet and the bubble can be requested while their area is off, so the
    // active object itself serves as the record of a running booster.
    SetInteractable(HealthBoosterButton.Get(), _orangeryModel->Health() < _orangeryModel->MaxHealth());
    SetInteractable(DestroyWaspBoosterButton.Get(), !IsActive(DestroyWaspBoosted.Get()));
    SetInteractable(MagnetBoosterButton.Get(), !IsActive(MagnetBoosted.Get()));
    UpdateBoosterView(_orangeryModel->FreeHealthBoosterUses(), _orangeryModel->HealthBoosterPrice(),
                      FreeHealthBoosterText.Get(), FreeHealthBoosterHint.Get(), HealthBoosterHint.Get(),
                      HealthBoosterView.Get());
    UpdateBoosterView(_orangeryModel->FreeMagnetBoosterUses(), _orangeryModel->MagnetBoosterPrice(),
                      FreeMagnetBoosterText.Get(), FreeMagnetBoosterHint.Get(), MagnetBoosterHint.Get(),
                      MagnetBoosterView.Get());
    UpdateBoosterView(_orangeryModel->FreeDestroyWaspBoosterUses(), _orangeryModel->DestroyWaspBoosterPrice(),
                      FreeDestroyWaspBoosterText.Get(), FreeDestroyWaspBoosterHint.Get(), DestroyWaspBoosterHint.Get(),
                      DestroyWaspView.Get());
}

// Picks one of three displays. Free uses come first and hide the price, even when one is set;
// without free uses the price is shown; with neither, the hint is hidden. Whether the button can
// be pressed is decided in UpdateBoosterButtons, not here.
void OrangeryView::UpdateBoosterView(std::int32_t freeLeft, const std::optional<Balance::CurrencyValue>& price,
                                     Platform::Render::Text* freeText, Platform::Engine::GameObject* freeHint,
                                     Platform::Engine::GameObject* hint, BoosterPriceView* priceView) {
    auto* priceObject = priceView ? &priceView->GetGameObject() : nullptr;
    if (freeLeft > 0) {
        SetActive(freeHint, true);
        // The label has two lines: with 2 free uses left it reads "2" above "free".
        std::string text = std::to_string(freeLeft);
        text += "\nfree";
        Fablegrove::Common::TextExtensions::SetTextSafe(freeText, std::move(text));
        SetActive(priceObject, false);
        SetActive(hint, true);
        return;
    }
    SetActive(freeHint, false);
    if (price) {
        // The amount is set before the price object is shown, so an old price does not appear.
        if (priceView) {
            priceView->SetCurrencyValue(*price);
        }
        SetActive(priceObject, true);
        // The label still holds the last free count, so it is hidden once a price takes its place.
        if (freeText) {
            freeText->GetGameObject().SetActive(false);
        }
        SetActive(hint, true);
    } else {
        SetActive(hint, false);
    }
}

} // namespace Quillmoor::Fablegrove::Games::Orangery
