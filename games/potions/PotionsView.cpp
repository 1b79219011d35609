/*
 * Shows the model's flasks and turns taps into pours. A loaded level, an added flask and a pour
 * each start a coroutine that ends the running animation through BeginAnimation, plays its tweens
 * and, if cancelled or failed, snaps the views to the model; an undo is shown at once. The model
 * already holds the new state when an animation starts, so cutting one short loses only motion.
 * The coroutines share _runtime: the cancellation source, the selected index and the row layout.
 * After a level or a pour has been shown, the service checks for a win or a loss.
 */
#include "games/potions/PotionsView.h"

#include "games/potions/PotionsLayout.h"
#include "platform/anim/Animator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Text.h"
#include "platform/tasks/Outcome.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"
#include "platform/tween/TweenAwaits.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

#include <string>

namespace Quillmoor::Fablegrove::Games::Potions {

using Platform::Engine::Ref;
using Platform::Engine::Vector3;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::CancellationTokenSource;
using Platform::Tasks::Task;
using Platform::Tween::AwaitCompletion;
using Platform::Tween::Ease;
using Platform::Tween::Tweens;

namespace {
const int HiddenNameHash = Platform::Anim::Animator::StringToHash("hidden");
// Closer than this a flask stays where it is instead of moving.
constexpr float StillDistanceSquared = 0.000001f;

// Accepts null, so scene references that are not set can be passed in unchecked.
void SetActive(Platform::Engine::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
} // namespace

// Has to run before Start, which subscribes only to a model that is already set.
void PotionsView::Init(std::shared_ptr<Common::IReadOnlyGameContainer> gameContainer,
                       std::shared_ptr<IPotionsModel> potionsModel, std::shared_ptr<IPotionsService> potionsService) {
    _gameContainer = std::move(gameContainer);
    _potionsModel = std::move(potionsModel);
    _potionsService = std::move(potionsService);
}

void PotionsView::Awake() {
    if (auto* animator = BottomHudAnimator.Get()) {
        animator->GetGameObject().SetActive(false);
    }
    if (auto* label = CurrentLevelText.Get()) {
        label->Value.clear();
        label->GetGameObject().SetActive(false);
    }
    // The handlers resolve this Ref on each click and do nothing when it gives null, instead of
    // holding a raw this that could outlive the view.
    const Ref<PotionsView> self(this);
    for (std::size_t i = 0; i < Flasks.size(); ++i) {
        if (auto* flask = Flasks[i].Get()) {
            flask->FlaskClicked = [self, index = static_cast<std::int32_t>(i)](bool isSealed) {
                if (auto* view = self.Get()) {
                    view->OnFlaskClicked(index, isSealed);
                }
            };
            // Hidden until a level is shown; ShowLevelAsync reads the first flask's active state
            // to tell whether an earlier level is on screen.
            flask->GetGameObject().SetActive(false);
        }
    }
}

void PotionsView::Start() {
    AView::Start();
    const Ref<PotionsView> self(this);
    if (auto* background = Background.Get()) {
        background->BackgroundClicked = [self] {
            if (auto* view = self.Get()) {
                view->OnBackgroundClicked();
            }
        };
    }
    if (_potionsModel) {
        // Kept for OnDestroy to dispose, since the handlers below capture a raw this.
        auto& subscriptions = _runtime.subscriptions;
        subscriptions.push_back(_potionsModel->LevelLoaded.Subscribe([this] { OnLevelLoaded(); }));
        subscriptions.push_back(_potionsModel->FlasksAdded.Subscribe([this] { OnFlasksAdded(); }));
        subscriptions.push_back(_potionsModel->PotionPoured.Subscribe(
            [this](std::int32_t from, std::int32_t to) { OnPotionPoured(from, to); }));
        subscriptions.push_back(_potionsModel->ActionUndone.Subscribe(
            [this](std::int32_t from, std::int32_t to) { OnActionUndone(from, to); }));
        // A level loaded before this view subscribed has already raised its event, so it is shown
        // from the model's present state. An empty list means there is no level to show yet.
        if (!_potionsModel->Flasks().empty()) {
            OnLevelLoaded();
        }
    }
    if (AudioService() && Music) {
        AudioService()->PlayMusic(Music);
    }
}

void PotionsView::OnDestroy() {
    AView::OnDestroy();
    CancelAnimation();
    for (auto& subscription : _runtime.subscriptions) {
        subscription.Dispose();
    }
    _runtime.subscriptions.clear();
    // Uses the same condition as Start, so a view without Music leaves whatever is playing alone.
    if (AudioService() && Music) {
        AudioService()->StopMusic();
    }
}

void PotionsView::UndoAction() {
    _potionsService->UndoAction();
}

void PotionsView::AddFlask() {
    _potionsService->AddFlask();
}

void PotionsView::RestartLevel() {
    _potionsService->RestartLevel();
}

// ---- animations -------------------------------------------------------------------------------------------

CancellationToken PotionsView::BeginAnimation() {
    // Ending an animation may set off another (a won level brings the next one); that one ends too.
    while (_runtime.cancelAnimation) {
        CancelAnimation();
    }
    // Linked to CancelOnDestroy, so the token is cancelled by CancelAnimation or by the view's
    // destruction, whichever comes first.
    auto source = CancellationTokenSource::CreateLinkedTokenSource(CancelOnDestroy());
    _runtime.cancelAnimation = source;
    return source.Token();
}

void PotionsView::CancelAnimation() {
    if (!_runtime.cancelAnimation) {
        return;
    }
    // A copy, because the animation's closing steps can run inside Cancel() and reset
    // _runtime.cancelAnimation while the source is still in use here.
    auto running = *_runtime.cancelAnimation;
    // The animation finishes at once inside Cancel() and lets its source go; one that cannot is let go here.
    running.Cancel();
    EndAnimation(running.Token());
}

void PotionsView::EndAnimation(const CancellationToken& token) {
    auto& running = _runtime.cancelAnimation;
    // Only the animation that owns the current source may release it. A late call from one that
    // has been replaced carries another token and is ignored, so it cannot end its successor.
    if (running && running->Token() == token) {
        running->Dispose();
        running.reset();
    }
}

// Closes an animation for its coroutine. False means that the view is being destroyed and the
// caller must stop; true means it may go on, also after a cancel or a fault. In those two cases
// UpdateFlasks first puts the views in their final state, since the tweens may have stopped
// halfway.
bool PotionsView::SettleAnimation(const Platform::Tasks::TaskOutcome<>& outcome, const CancellationToken& token) {
    // A view being destroyed leaves its flasks as they are.
    if (CancelOnDestroy().IsCancellationRequested()) {
        return false;
    }
    if (outcome.IsFaulted()) {
        GetLog().Exception(outcome.Error());
    }
    if (!outcome.IsSucceeded()) {
        UpdateFlasks();
    }
    EndAnimation(token);
    return true;
}

void PotionsView::OnLevelLoaded() {
    Scope().Start(&PotionsView::ShowLevelAsync, this).Forget(GetLog());
}

Task<> PotionsView::ShowLevelAsync() {
    // Comes before any view is touched: ending the previous animation runs its closing steps,
    // which may lay out the flasks and make the group interactable again. Run later, they would
    // undo the work below.
    auto token = BeginAnimation();
    SetActive(Loading.Get(), false);
    if (auto* animator = BottomHudAnimator.Get()) {
        animator->GetGameObject().SetActive(true);
        animator->SetBool(HiddenNameHash, false);
    }
    if (auto* label = CurrentLevelText.Get()) {
        std::string text = "Level ";
        text += std::to_string(_potionsModel->CurrentLevel());
        label->Value = std::move(text);
        // The label is hidden in a bonus level; without a container the level counts as an
        // ordinary one.
        label->GetGameObject().SetActive(!_gameContainer || !_gameContainer->IsBonusLevel());
    }
    UpdateBoosterButtons();
    if (auto* group = CanvasGroup.Get()) {
        // Off until the flasks have appeared. A cancelled or failed animation also reaches the
        // line that turns it on again, because SettleAnimation returns true for both.
        group->SetInteractable(false);
    }
    // Read before ValidateFlasksCount, which works on this same list of views. With no first flask
    // nothing counts as shown, and the shrinking stage is left out.
    const auto* first = Flasks.empty() ? nullptr : Flasks.front().Get();
    const bool wereShown = first && first->GetGameObject().ActiveSelf();
    const auto count = static_cast<std::int32_t>(_potionsModel->Flasks().size());
    CalculateFlasksInRow(count);
    const float scale = CalculateRootScale();
    ValidateFlasksCount(count);

    auto shown = co_await Platform::Tasks::Outcome(AppearFlasksAsync(wereShown, scale, token));
    if (!SettleAnimation(shown, token)) {
        co_return;
    }
    if (auto* group = CanvasGroup.Get()) {
        group->SetInteractable(true);
    }
    // A level may allow no pour from the moment it is loaded, so the check follows a load as well
    // as a pour.
    _potionsService->CheckLevelWonOrLost();
}

Task<> PotionsView::AppearFlasksAsync(bool wereShown, float scale, CancellationToken token) {
    const auto count = static_cast<std::int32_t>(_potionsModel->Flasks().size());
    // The views shrink while they still show their old contents; UpdateFlask runs only after this
    // stage, so the change of level is not seen at full size.
    if (wereShown) {
        std::vector<Task<>> hiding;
        for (std::int32_t i = 0; i < count; ++i) {
            if (auto* flask = FlaskAt(i)) {
                hiding.push_back(AwaitCompletion(
                    Tweens::Scale(flask->GetTransform(), Vector3::Zero(), AddFlaskAnimationDuration)->SetEase(Ease::Linear),
                    token));
            }
        }
        co_await Platform::Tasks::WhenAll(hiding);
    }
    co_await Platform::Tasks::NextFrame(token);
    if (auto* root = Root.Get()) {
        root->SetLocalScale({scale, scale, 1.f});
    }
    LogLayout();
    std::vector<Task<>> appearing;
    const auto& flasks = _potionsModel->Flasks();
    for (std::int32_t i = 0; i < count; ++i) {
        auto* flask = FlaskAt(i);
        if (!flask) {
            continue;
        }
        flask->UpdateFlask(flasks[static_cast<std::size_t>(i)]);
        auto& transform = flask->GetTransform();
        transform.SetLocalPosition(CalculatePositionForFlask(i));
        transform.SetLocalScale(Vector3::Zero());
        // Each flask starts one FlaskAppearanceDelay after the one before it: flask 0 at once,
        // flask 3 after three delays. WhenAll then waits for the last of them.
        appearing.push_back(AwaitCompletion(Tweens::Scale(transform, Vector3::One(), AddFlaskAnimationDuration)
                                                ->SetEase(Ease::Linear)
                                                ->SetDelay(FlaskAppearanceDelay * static_cast<float>(i)),
                                            token));
    }
    co_await Platform::Tasks::WhenAll(appearing);
}

void PotionsView::OnFlasksAdded() {
    Scope().Start(&PotionsView::ShowAddedFlaskAsync, this).Forget(GetLog());
}

// Unlike a level load, this leaves CanvasGroup as it is, so a tap can cut the animation short, and
// it ends without a win or loss check.
Task<> PotionsView::ShowAddedFlaskAsync() {
    auto token = BeginAnimation();
    UpdateBoosterButtons();
    const auto count = static_cast<std::int32_t>(_potionsModel->Flasks().size());
    ValidateFlasksCount(count);
    CalculateFlasksInRow(count);
    const float scale = CalculateRootScale();

    auto added = co_await Platform::Tasks::Outcome(AddFlaskCoreAsync(scale, token));
    SettleAnimation(added, token);
}

Task<> PotionsView::AddFlaskCoreAsync(float scale, CancellationToken token) {
    const auto& flasks = _potionsModel->Flasks();
    const auto count = static_cast<std::int32_t>(flasks.size());
    std::vector<Task<>> moving;
    if (auto* root = Root.Get()) {
        moving.push_back(AwaitCompletion(
            Tweens::Scale(*root, Vector3{scale, scale, 1.f}, AddFlaskAnimationDuration)->SetEase(Ease::Linear), token));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        auto* flask = FlaskAt(i);
        if (!flask) {
            continue;
        }
        auto& transform = flask->GetTransform();
        const auto position = CalculatePositionForFlask(i);
        flask->UpdateFlask(flasks[static_cast<std::size_t>(i)]);
        // The added flask is the last one, so it is placed at once and grows from nothing. With 5
        // flasks in the model that is index 4, while 0 to 3 slide to their places in the new
        // layout.
        if (i == count - 1) {
            transform.SetLocalPosition(position);
            transform.SetLocalScale(Vector3::Zero());
            moving.push_back(AwaitCompletion(
                Tweens::Scale(transform, Vector3::One(), AddFlaskAnimationDuration)->SetEase(Ease::Linear), token));
        } else if ((transform.LocalPosition() - position).SqrMagnitude() <= StillDistanceSquared) {
            // The distance is compared squared, so 0.000001 stands for 0.001 units. Setting the
            // position removes that small remainder without a tween.
            transform.SetLocalPosition(position);
        } else {
            moving.push_back(AwaitCompletion(
                Tweens::LocalMove(transform, position, AddFlaskAnimationDuration)->SetEase(Ease::Linear), token));
        }
    }
    co_await Platform::Tasks::WhenAll(moving);
}

void PotionsView::OnPotionPoured(std::int32_t fromIndex, std::int32_t toIndex) {
    Scope().Start(&PotionsView::PourAsync, this, fromIndex, toIndex).Forget(GetLog());
}

Task<> PotionsView::PourAsync(std::int32_t fromIndex, std::int32_t toIndex) {
    // Refs rather than raw pointers, because a flask view may be gone by the time the awaits below
    // return; each is tested again before use.
    const Ref<FlaskView> source(FlaskAt(fromIndex));
    const Ref<FlaskView> target(FlaskAt(toIndex));
    auto token = BeginAnimation();
    UpdateBoosterButtons();
    // Clears only the index. Deselect would also take the highlight off, and the source keeps it
    // until the pour ends.
    _runtime.selected = -1;
    if (!source || !target) {
        // Views out of step with the model: show the model as it is.
        EndAnimation(token);
        UpdateFlasks();
        _potionsService->CheckLevelWonOrLost();
        co_return;
    }
    // Taken after BeginAnimation, when an earlier pour that was cut short has already put its
    // flask back. Read sooner, it could be a point in mid-move, and the flask would return there.
    const auto home = source->GetTransform().Position();
    source->SetSelected(true);
    target->SetSelected(true);
    const bool pourRight = PotionsLayout::PoursRight(_runtime.flasksInRow, toIndex);

    auto poured = co_await Platform::Tasks::Outcome(PourCoreAsync(fromIndex, toIndex, pourRight, token));
    // Settled here rather than through SettleAnimation: a pour moves one flask and refills two, so
    // the rest of the layout needs no reset.
    if (CancelOnDestroy().IsCancellationRequested()) {
        co_return;
    }
    if (poured.IsFaulted()) {
        GetLog().Exception(poured.Error());
    }
    const auto& flasks = _potionsModel->Flasks();
    // A broken-off pour jumps to its end: both flasks get their contents from the model and the
    // source goes back to its place. The target has not been moved, so its position is left alone.
    if (!poured.IsSucceeded()) {
        if (auto* flask = source.Get()) {
            flask->UpdateFlask(flasks[static_cast<std::size_t>(fromIndex)]);
            flask->GetTransform().SetPosition(home);
        }
        if (auto* flask = target.Get()) {
            flask->UpdateFlask(flasks[static_cast<std::size_t>(toIndex)]);
        }
    }
    for (const auto& flask : {source, target}) {
        if (flask) {
            flask->SetSelected(false);
        }
    }
    EndAnimation(token);
    // A pour that was cut short is checked too; otherwise a winning pour interrupted by a tap
    // would go unreported.
    _potionsService->CheckLevelWonOrLost();
}

// Plays three stages in order: the source moves to the target, both flasks change their contents,
// and the source returns. A cancel or an error leaves at the stage reached, and PourAsync puts the
// flasks right.
Task<> PotionsView::PourCoreAsync(std::int32_t fromIndex, std::int32_t toIndex, bool pourRight,
                                  CancellationToken token) {
    const Ref<FlaskView> source(FlaskAt(fromIndex));
    const Ref<FlaskView> target(FlaskAt(toIndex));
    const auto home = source->GetTransform().Position();
    const auto spout = source->GetPouringPosition(pourRight, target->GetTransform().Position());
    co_await AwaitCompletion(Tweens::Move(source->GetTransform(), spout, PourMovementDuration)->SetEase(Ease::Linear),
                             token);
    const auto& flasks = _potionsModel->Flasks();
    auto pouring =
        source->UpdateFlaskAnimatedAsync(flasks[static_cast<std::size_t>(fromIndex)], token, pourRight);
    auto filling = target->UpdateFlaskAnimatedAsync(flasks[static_cast<std::size_t>(toIndex)], token, false);
    // Waits for both flasks, so the source starts back only when the slower of the two is done.
    co_await Platform::Tasks::WhenAll(pouring, filling);
    co_await AwaitCompletion(Tweens::Move(source->GetTransform(), home, PourMovementDuration)->SetEase(Ease::Linear),
                             token);
}

void PotionsView::OnActionUndone(std::int32_t fromIndex, std::int32_t toIndex) {
    // Ended first, so that the closing steps of a running animation come before the refresh below.
    // Only the two flasks of the undone pour are then redrawn, without animation.
    CancelAnimation();
    UpdateBoosterButtons();
    const auto& flasks = _potionsModel->Flasks();
    for (const auto index : {fromIndex, toIndex}) {
        if (auto* flask = FlaskAt(index)) {
            flask->UpdateFlask(flasks[static_cast<std::size_t>(index)]);
        }
    }
}

// ---- taps -------------------------------------------------------------------------------------------------

void PotionsView::Deselect() {
    // With nothing selected FlaskAt(-1) gives null, and the call changes nothing.
    if (auto* selected = FlaskAt(_runtime.selected)) {
        selected->SetSelected(false);
    }
    _runtime.selected = -1;
}

// Tapping flask 2 selects it. Tapping 5 next pours 2 into 5 if the rules allow it, and otherwise
// moves the selection to 5; tapping 2 again clears the selection.
void PotionsView::OnFlaskClicked(std::int32_t index, bool isSealed) {
    // A reference, because CancelAnimation, TryPourPotion and Deselect can change the index while
    // this method runs.
    auto& selected = _runtime.selected;
    if (IsAnimating()) {
        // The tap that ends an animation is not used up: it goes on to select the tapped flask,
        // but it does not pour.
        CancelAnimation();
        if (selected >= 0) {
            Deselect();
        }
    } else if (selected >= 0) {
        if (index == selected) {
            Deselect();
            return;
        }
        if (!isSealed && _potionsService->TryPourPotion(selected, index)) {
            // The pour's animation takes the selection away.
            return;
        }
        Deselect();
    }
    // A sealed flask cannot be picked as a source, so tapping it leaves nothing selected and plays
    // no sound.
    if (isSealed) {
        selected = -1;
        return;
    }
    if (auto* flask = FlaskAt(index)) {
        flask->SetSelected(true);
    }
    selected = index;
    if (AudioService() && SfxPick) {
        AudioService()->PlayOneShot(SfxPick);
    }
}

void PotionsView::OnBackgroundClicked() {
    // A tap during an animation only ends it and does not deselect; it takes a further tap to
    // clear a selection that is still there.
    if (IsAnimating()) {
        CancelAnimation();
        return;
    }
    if (_runtime.selected >= 0) {
        Deselect();
    }
}

// ---- layout -----------------------------------------------------------------------------------------------

FlaskView* PotionsView::FlaskAt(std::int32_t index) const {
    // Checked against the views, not the model, whose count may differ for a while. Null is a
    // normal answer, for -1 as well as for an unset slot, so callers have to test for it.
    if (index < 0 || static_cast<std::size_t>(index) >= Flasks.size()) {
        return nullptr;
    }
    return Flasks[static_cast<std::size_t>(index)].Get();
}

// Gives the views handed to the callback the same click handler as Awake does, so that their taps
// carry the right index.
void PotionsView::ValidateFlasksCount(std::int32_t count) {
    const Ref<PotionsView> self(this);
    ValidateViewsCount<FlaskView>(Flasks, count, [self](FlaskView& flask, int index) {
        flask.FlaskClicked = [self, index](bool isSealed) {
            if (auto* view = self.Get()) {
                view->OnFlaskClicked(index, isSealed);
            }
        };
    });
}

// Has to run after each change in the number of flasks and before the scale and positions are
// worked out, since both read the stored rows and would otherwise follow the old count.
void PotionsView::CalculateFlasksInRow(std::int32_t count) {
    _runtime.flasksInRow = PotionsLayout::FlasksInRows(count);
}

// Depends on the flasks added and the level's limit as well as on the rows, so an added flask
// calls for a new scale even when it fits an existing row.
float PotionsView::CalculateRootScale() const {
    return PotionsLayout::RootScale(_runtime.flasksInRow, _potionsModel->AddFlaskUsesPerLevel(),
                                    _potionsModel->AddedFlasks());
}

Vector3 PotionsView::CalculatePositionForFlask(std::int32_t index) const {
    return PotionsLayout::PositionOf(_runtime.flasksInRow, index, HorizontalSpacing, VerticalSpacing);
}

// Logs the counts that should agree between model and views. Here inRow is the number of entries
// in the row layout, not of flasks in a row: rows of 4 and 3 give inRow=2.
void PotionsView::LogLayout() const {
    std::string line = "model=";
    line += std::to_string(_potionsModel->Flasks().size());
    line += ", views=";
    line += std::to_string(Flasks.size());
    line += ", inRow=";
    line += std::to_string(_runtime.flasksInRow.size());
    GetLog().Info(line);
}

void PotionsView::UpdateFlasks() {
    const auto& flasks = _potionsModel->Flasks();
    const auto count = static_cast<std::int32_t>(flasks.size());
    // Logged before and after ValidateFlasksCount, so the two lines show whether the number of
    // views changed.
    LogLayout();
    ValidateFlasksCount(count);
    LogLayout();
    CalculateFlasksInRow(count);
    const float scale = CalculateRootScale();
    if (auto* root = Root.Get()) {
        // A tween still running would overwrite the scale on its next step, so it is killed before
        // the value is set. The same goes for the flasks below.
        Tweens::Kill(root);
        root->SetLocalScale({scale, scale, 1.f});
    }
    LogLayout();
    for (std::int32_t i = 0; i < count; ++i) {
        if (auto* flask = FlaskAt(i)) {
            auto& transform = flask->GetTransform();
            Tweens::Kill(&transform);
            transform.SetLocalPosition(CalculatePositionForFlask(i));
            transform.SetLocalScale(Vector3::One());
            flask->UpdateFlask(flasks[static_cast<std::size_t>(i)]);
        }
    }
}

// ---- boosters ---------------------------------------------------------------------------------------------

void PotionsView::UpdateBoosterButtons() {
    // Undo and add-flask can be unavailable, which turns the button off and hides its hint
    // whatever the price. Restart has no such state and depends only on its free count and price.
    const auto& model = *_potionsModel;
    const bool undo = model.IsUndoUsable();
    if (auto* button = UndoButton.Get()) {
        button->SetInteractable(undo);
    }
    if (undo) {
        UpdateBoosterView(model.FreeUndoLeft(), model.UndoPrice(), FreeUndoText.Get(), FreeUndoHint.Get(),
                          UndoHint.Get(), UndoPriceView.Get());
    } else {
        SetActive(UndoHint.Get(), false);
    }
    const bool addFlask = model.IsAddFlaskUsable();
    if (auto* button = AddFlaskButton.Get()) {
        button->SetInteractable(addFlask);
    }
    if (addFlask) {
        UpdateBoosterView(model.FreeAddFlaskLeft(), model.AddFlaskPrice(), FreeAddFlaskText.Get(),
                          FreeAddFlaskHint.Get(), AddFlaskHint.Get(), AddFlaskPriceView.Get());
    } else {
        SetActive(AddFlaskHint.Get(), false);
    }
    UpdateBoosterView(model.FreeRestartLeft(), model.RestartPrice(), FreeRestartText.Get(), FreeRestartHint.Get(),
                      RestartHint.Get(), RestartPriceView.Get());
}

// Free uses come before the price. With 2 left the text reads 2 over the word free, and the price
// is hidden; with 0 left and a price, the price takes its place; with neither, the whole hint is
// hidden. The widgets may be null, and those are skipped.
void PotionsView::UpdateBoosterView(std::int32_t freeLeft, const std::optional<Balance::CurrencyValue>& price,
                                    Platform::Render::Text* freeText, Platform::Engine::GameObject* freeHint,
                                    Platform::Engine::GameObject* hint, BoosterPriceView* priceView) {
    auto* priceObject = priceView ? &priceView->GetGameObject() : nullptr;
    auto* freeTextObject = freeText ? &freeText->GetGameObject() : nullptr;
    if (freeLeft > 0) {
        SetActive(freeHint, true);
        if (freeText) {
            std::string text = std::to_string(freeLeft);
            text += "\nfree";
            freeText->Value = std::move(text);
        }
        SetActive(freeTextObject, true);
        SetActive(priceObject, false);
        SetActive(hint, true);
        return;
    }
    SetActive(freeHint, false);
    if (price) {
        if (priceView) {
            priceView->SetCurrencyValue(*price);
        }
        SetActive(priceObject, true);
        SetActive(freeTextObject, false);
        SetActive(hint, true);
    } else {
        SetActive(hint, false);
    }
}

} // namespace Quillmoor::Fablegrove::Games::Potions
