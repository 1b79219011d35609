/*
 * Shows a flask's potions through an animator that moves the parts and skeleton slots that take
 * the potions' colours. UpdateFlask jumps to the new content at once, while
 * UpdateFlaskAnimatedAsync sets the level without the force trigger and waits until the animator's
 * idle state calls OnIdle. One such wait is held at a time, and a newer update cancels it. Colours
 * are written again after each skeleton update, since they are combined with the alpha the
 * animator has posed.
 */
#include "games/potions/FlaskView.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SortingGroup.h"
#include "platform/engine/Transform.h"
#include "platform/tasks/Outcome.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmoor::Fablegrove::Games::Potions {

using Platform::Anim::Animator;
using Platform::Engine::Color;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// These names have to match the parameters that FlaskRig declares on its controller.
const int FlaskView::FilledToHash = Animator::StringToHash("filled_to");
const int FlaskView::SealedHash = Animator::StringToHash("sealed");
const int FlaskView::ForceHash = Animator::StringToHash("force");
const int FlaskView::PourRightHash = Animator::StringToHash("pour_right");

namespace {
// Advancing the animator this far lets it take its transitions at once.
constexpr float SettleSeconds = 0.01f;
} // namespace

bool FlaskView::IsSealed(const IPotionsModel::Flask& flask) {
    // The size check comes first, so front() isn't called on an empty flask. A flask that isn't
    // full can't be sealed, even if its layers are all alike.
    if (flask.size() < static_cast<std::size_t>(MaxPotionsPerFlask) || !flask.front()) {
        return false;
    }
    return std::all_of(flask.begin(), flask.end(), [&flask](const auto& layer) { return layer == flask.front(); });
}

void FlaskView::Awake() {
    auto& runtime = _runtime;
    if (auto* group = GetComponent<Platform::Engine::SortingGroup>()) {
        group->SetEnabled(true);
        runtime.sortingGroup = group;
    }
    if (auto* skeleton = GetComponent<Platform::Anim::SkeletonAnimation>()) {
        skeleton->Initialize();
        runtime.skeleton = skeleton->GetSkeleton();
    }
    runtime.animator = GetComponent<Animator>();
    // Keeps the first scale measured, so running again on an enlarged flask can't make that its
    // normal size.
    if (!_hasInitialScale) {
        _initialScale = GetTransform().LocalScale();
        _hasInitialScale = true;
    }
    if (auto* animator = runtime.animator.Get()) {
        animator->SetSpeed(AnimatorSpeed);
    }
    if (auto* skeleton = runtime.skeleton) {
        runtime.colorLine = skeleton->FindSlot(ColorLineSlotName);
        for (std::size_t i = 0; i < runtime.sections.size(); ++i) {
            std::string waterfall = WaterfallSlotNameFormat;
            waterfall += std::to_string(i + 1);
            runtime.waterfalls[i] = skeleton->FindSlot(waterfall);
            runtime.sections[i] = skeleton->FindSlot(SectionSlotNames[i]);
        }
    }
}

void FlaskView::Start() {
    AView::Start();
    if (auto* skeleton = GetComponent<Platform::Anim::SkeletonAnimation>()) {
        // The callback holds this, so OnDestroy has to dispose the subscription.
        _runtime.skeletonUpdated =
            skeleton->Player.UpdateLocal.Subscribe([this](Platform::Anim::Skeleton&) { UpdatePotionColors(); });
    }
}

void FlaskView::OnDestroy() {
    AView::OnDestroy();
    _runtime.skeletonUpdated.Dispose();
}

void FlaskView::OnPointerClick(Platform::Ui::PointerEventData&) {
    if (FlaskClicked) {
        // Passes on the seal of the content last set, which holds already while its fill still
        // plays.
        FlaskClicked(_runtime.isSealed);
    }
}

bool FlaskView::IsSelected() const {
    const auto* group = _runtime.sortingGroup.Get();
    // The disabled sorting group is the only record of a selection; a flask without a group never
    // counts as selected.
    return group && !group->IsEnabled();
}

void FlaskView::SetSelected(bool isSelected) {
    // Out of its sorting group the flask's own orders put it over the others.
    if (auto* group = _runtime.sortingGroup.Get()) {
        group->SetEnabled(!isSelected);
    }
    GetTransform().SetLocalScale(isSelected ? SelectedScale : _initialScale);
}

Platform::Engine::Vector3 FlaskView::GetPouringPosition(bool pourRight, Platform::Engine::Vector3 pourTo) const {
    const auto* spout = (pourRight ? PourRight : PourLeft).Get();
    const auto position = GetTransform().Position();
    // Where the flask must stand for its spout point to meet pourTo. With the flask at (2, 0), the
    // spout at (3, -1) and pourTo at (5, 1), the result is (5, 1) + (-1, 1) = (4, 2).
    return spout ? pourTo + (position - spout->Position()) : pourTo;
}

void FlaskView::CancelAnimation() {
    CancelIdleWait();
}

void FlaskView::OnIdle() {
    _runtime.isIdle = true;
    if (auto& wait = _runtime.waitForIdle) {
        // The field is cleared before the wait completes, so a new wait begun by the resumed code
        // isn't wiped out here.
        auto completed = *wait;
        wait.reset();
        completed.TrySetResult();
    }
}

void FlaskView::OnLeftIdle() {
    _runtime.isIdle = false;
}

void FlaskView::CancelIdleWait() {
    if (auto& wait = _runtime.waitForIdle) {
        auto cancelled = *wait;
        wait.reset();
        cancelled.TrySetCanceled();
    }
}

void FlaskView::CopyPotions(const IPotionsModel::Flask& potions) {
    auto& shown = _runtime.potions;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Levels without a potion become null, so no earlier colour is left above the new content.
        shown[i] = i < potions.size() ? potions[i] : nullptr;
    }
}

void FlaskView::UpdateFlask(const IPotionsModel::Flask& potions) {
    auto& runtime = _runtime;
    // An animated update that resumes within this cancel sees the flag and skips its own jump, as
    // the newer content is applied right below.
    runtime.willBeUpdated = true;
    CancelIdleWait();
    runtime.willBeUpdated = false;
    runtime.filledTo = std::min(static_cast<std::int32_t>(potions.size()), MaxPotionsPerFlask);
    CopyPotions(potions);
    // Set before the level, because SetFilledTo advances the animator and the idle pose reads the
    // seal for its cork.
    SetSealed(IsSealed(potions));
    SetFilledTo(runtime.filledTo, true);
    UpdatePotionColors();
}

void FlaskView::SetFilledTo(std::int32_t filledTo, bool force) {
    auto* animator = _runtime.animator.Get();
    if (!animator) {
        return;
    }
    animator->SetInteger(FilledToHash, filledTo);
    if (force) {
        animator->SetTrigger(ForceHash);
    }
    // After this step isIdle tells the caller whether a change animation has begun.
    animator->Advance(SettleSeconds);
}

void FlaskView::SetSealed(bool isSealed) {
    _runtime.isSealed = isSealed;
    if (auto* animator = _runtime.animator.Get()) {
        animator->SetBool(SealedHash, isSealed);
    }
}

Task<> FlaskView::UpdateFlaskAnimatedAsync(IPotionsModel::Flask potions, CancellationToken cancellationToken,
                                           bool pourRight) {
    return Scope().Start(&FlaskView::UpdateFlaskAnimatedCoreAsync, this, std::move(potions),
                         std::move(cancellationToken), pourRight);
}

Task<> FlaskView::UpdateFlaskAnimatedCoreAsync(IPotionsModel::Flask potions, CancellationToken cancellationToken,
                                               bool pourRight) {
    auto& runtime = _runtime;
    const auto newFill = std::min(static_cast<std::int32_t>(potions.size()), MaxPotionsPerFlask);
    // Has to be compared before filledTo is overwritten. An equal count isn't a pour, so its
    // potions are shown right away.
    const bool poured = newFill < runtime.filledTo;
    runtime.filledTo = newFill;
    // A fill needs the new colours from the start. A pour keeps the old ones until it ends,
    // because the sinking layers and the stream still show them.
    if (!poured) {
        CopyPotions(potions);
    }
    if (auto* animator = runtime.animator.Get()) {
        // A force trigger still pending would make the animator jump instead of playing the
        // change.
        animator->ResetTrigger(ForceHash);
        animator->SetBool(PourRightHash, pourRight);
    }
    // Comes before SetSealed, as an earlier update resuming here writes its own seal, which must
    // not outlast the new one.
    CancelIdleWait();
    const bool sealed = IsSealed(potions);
    SetSealed(sealed);
    SetFilledTo(newFill, false);

    // Stored only after the animator has settled, so that an OnIdle during that step can't
    // complete it too early.
    Platform::Tasks::TaskCompletionSource<> wait;
    runtime.waitForIdle = wait;
    auto registration = cancellationToken.Register([wait]() mutable { wait.TrySetCanceled(); });
    // Still resting after the animator settled: nothing changes that it could animate.
    if (runtime.isIdle || !runtime.animator) {
        OnIdle();
    }
    PlayFillSounds(sealed, poured, cancellationToken);

    // Outcome holds a cancellation back, so the lines below still run; ThrowIfFailed hands it to
    // the caller at the end.
    auto idle = co_await Platform::Tasks::Outcome(wait.Task());
    // A wait that was cut short jumps to the final pose instead of leaving the flask half poured.
    // The level comes from the runtime state, which a newer update may have changed.
    if (!idle.IsSucceeded() && !runtime.willBeUpdated) {
        SetSealed(IsSealed(potions));
        SetFilledTo(runtime.filledTo, true);
    }
    if (poured) {
        CopyPotions(potions);
    }
    registration.Dispose();
    UpdatePotionColors();
    idle.ThrowIfFailed();
}

void FlaskView::PlayFillSounds(bool sealed, bool poured, const CancellationToken& cancellationToken) {
    const auto& audio = AudioService();
    if (!audio || poured) {
        return;
    }
    std::vector<Audio::AudioClipPtr> clips;
    for (const auto& clip : {SfxFill, sealed ? SfxRollOver : nullptr}) {
        if (clip) {
            clips.push_back(clip);
        }
    }
    // A plain fill plays one clip; a sealing one with both clips set plays the fill and then the
    // roll-over.
    if (clips.size() == 1) {
        audio->PlaySound(clips.front(), false, 0.f, cancellationToken);
    } else if (!clips.empty()) {
        audio->PlaySoundSequence(cancellationToken, std::move(clips));
    }
}

void FlaskView::UpdatePotionColors() {
    auto& runtime = _runtime;
    std::optional<Color> top;
    // Runs from the top down, so top is the uppermost potion for every level beneath it. With
    // potions at indexes 0 and 1, streams 3 and 2 are clear, and 1 and 0 take the secondary colour
    // of potion 1.
    for (int i = MaxPotionsPerFlask - 1; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        const auto& potion = runtime.potions[index];
        if (potion && !top) {
            top = potion->SecondaryColor();
        }
        if (auto* section = runtime.sections[index]) {
            section->Color = potion ? potion->PrimaryColor() : Color::Clear();
        }
        if (auto* waterfall = runtime.waterfalls[index]) {
            // Read before the colour replaces it: this alpha is the animator's mask, and without
            // it all the streams would show at once.
            const auto alpha = waterfall->Color.a;
            waterfall->Color = top ? *top : Color::Clear();
            waterfall->Color.a *= alpha;
        }
    }
    if (auto* line = runtime.colorLine) {
        const auto alpha = line->Color.a;
        line->Color = top ? *top : Color::Clear();
        line->Color.a *= alpha;
    }
}

} // namespace Quillmoor::Fablegrove::Games::Potions
