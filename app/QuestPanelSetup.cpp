/*
 * Builds the quest panel: a row along the top of its parent with one quest card, which holds one
 * goal and a reward. BuildQuestPanel makes the row, BuildCard the card and BuildGoal the goal, and
 * each stores its parts in the matching view. A card has two animators on two objects, one fading
 * the whole card and one tinting its background. Effects, the goal's counter and its checkmark
 * start inactive and have to be switched on before they show.
 */
#include "app/QuestPanelSetup.h"

#include "app/SceneParts.h"
#include "app/UiParts.h"
#include "economy/hud/CurrencyValueView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/SoundGenerator.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Image.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "quests/quest/GoalView.h"
#include "quests/quest/QuestPanelView.h"
#include "quests/quest/QuestView.h"

#include <cmath>
#include <memory>
#include <string>

namespace Fablegrove::App {

using namespace Quillmoor::Fablegrove;
using namespace Platform::Engine;
namespace Art = Platform::Render::PlaceholderArt;
using Art::BoardPiece;

namespace {

// Three cards fit the row between the way back and the book's cover.
constexpr float CardWidth = 196.f;
// A full row is 3 * 196 + 2 * 16 = 620 wide, so a change to the card's width, the spacing or the
// count must still fit the panel between its insets.
constexpr float CardSpacing = 16.f;
constexpr int CardsInRow = 3;
constexpr float GoalSize = 86.f;

const Color Ink = Color::FromBytes(60, 50, 40);
const Color White = Color(1.f, 1.f, 1.f);
const Color CardColor = Color::FromBytes(255, 250, 238);
const Color CompletedColor = Color::FromBytes(170, 230, 140);

// Makes an effect that starts inactive, so it stays out of sight until its object is activated. It
// ignores raycasts, since it lies over a card that has to receive taps and drops.
Platform::Anim::SkeletonGraphic& Effect(GameObject& parent, const std::string& name, Vector2 position, float size,
                                        std::shared_ptr<const Platform::Anim::SkeletonData> data,
                                        std::shared_ptr<const Platform::Render::Sprite> art) {
    auto& object = UiObject(name, parent, position, {size, size});
    auto& skeleton = object.AddComponent<Platform::Anim::SkeletonGraphic>();
    skeleton.Player.Data = std::move(data);
    skeleton.Placeholder = std::move(art);
    skeleton.RaycastTarget = false;
    object.SetActive(false);
    return skeleton;
}

// The card glows green once when its quest is completed.
std::shared_ptr<const Platform::Anim::AnimatorController> CompleteController() {
    // Looks for the image on the animator's own object and does nothing without one, so this
    // controller belongs on the object with the card's background.
    const auto tint = [](Platform::Anim::Animator& animator, float glow) {
        if (auto* image = animator.GetComponent<Platform::Render::Image>()) {
            image->Color = Color::Lerp(CardColor, CompletedColor, glow);
        }
    };
    // The sine makes the green rise quickly and then settle: t = 0.5 gives about 0.71 and t = 1
    // gives the full colour. No transition leads out of Complete, so the tint does not run back to
    // the card's colour by itself. The trigger works from any state.
    return Platform::Anim::AnimatorController::Builder("QuestComplete")
        .Trigger(Quest::QuestView::CompleteTrigger)
        .State("Idle", 1.f, true)
        .Sample([tint](Platform::Anim::Animator& animator, float) { tint(animator, 0.f); })
        .State("Complete", 0.5f)
        .Sample([tint](Platform::Anim::Animator& animator, float t) { tint(animator, std::sin(t * Mathf::Pi * 0.5f)); })
        .AnyStateTransition("Complete")
        .If(Quest::QuestView::CompleteTrigger)
        .Build();
}

// A completed card fades out; the next quest list shows it again.
std::shared_ptr<const Platform::Anim::AnimatorController> DisappearController() {
    // Needs a CanvasGroup on the animator's own object. The group's alpha covers the children too,
    // so goals, reward and background fade as one.
    const auto fade = [](Platform::Anim::Animator& animator, float alpha) {
        if (auto* group = animator.GetComponent<CanvasGroup>()) {
            group->SetAlpha(alpha);
        }
    };
    // The fade is linear, with alpha at 0.5 halfway through, and ends at 0. The controller has no
    // transition back to Shown.
    return Platform::Anim::AnimatorController::Builder("QuestDisappear")
        .Trigger(Quest::QuestView::DisappearTrigger)
        .State("Shown", 1.f, true)
        .Sample([fade](Platform::Anim::Animator& animator, float) { fade(animator, 1.f); })
        .State("Disappear", 0.35f)
        .Sample([fade](Platform::Anim::Animator& animator, float t) { fade(animator, 1.f - t); })
        .AnyStateTransition("Disappear")
        .If(Quest::QuestView::DisappearTrigger)
        .Build();
}

// One goal: the item's icon, its counter on a dark plate in the corner, or the checkmark that pops in.
Quest::GoalView& BuildGoal(GameObject& goals) {
    // The children are created from back to front: highlight, icon, hint effect, counter,
    // checkmark. Changing the order changes what covers what.
    auto& object = UiObject("Goal", goals, {0.f, 0.f}, {GoalSize, GoalSize});
    auto& goal = object.AddComponent<Quest::GoalView>();
    // The layer is 10 larger than the icon, so a rim of 5 stays visible on each side.
    auto& highlight = UiObject("HintLayer", object, {0.f, 0.f}, {GoalSize + 10.f, GoalSize + 10.f});
    AddImage(highlight, Art::BoardPieceSprite(BoardPiece::Hint));
    goal.HintAnimationLayer = &highlight;
    auto& icon = UiObject("Icon", object, {0.f, 0.f}, {GoalSize, GoalSize});
    // There is no picture yet; the goal's view is given the image to put one in. Items differ in
    // shape, so the aspect is kept to avoid stretching them into the square.
    auto& picture = AddImage(icon, nullptr);
    picture.PreserveAspect = true;
    goal.Icon = &picture;
    goal.HintAnimation = &Effect(object, "HintAnimation", {0.f, 0.f}, GoalSize * 1.3f,
                                 TintSkeleton("GoalHint", {{"hint", 0.8f, White, White.WithAlpha(0.f)}}), Art::Sparkle());

    // The counter on its dark plate: both on one object, the plate drawn first, shown and hidden together.
    auto& plate = UiObject("Count", object, {22.f, -30.f}, {70.f, 36.f});
    SlicedImage(plate, Art::Panel("dark")).RaycastTarget = false;
    auto& count = plate.AddComponent<Platform::Render::Text>();
    count.FontSize = 26.f;
    count.Color = White;
    count.Bold = true;
    count.RaycastTarget = false;
    goal.TextCount = &count;
    // The counter and the checkmark both start hidden, so a new goal shows neither before its
    // state is known.
    plate.SetActive(false);

    auto& checkmark = UiObject("Checkmark", object, {28.f, -28.f}, {44.f, 44.f});
    auto& pop = checkmark.AddComponent<Platform::Anim::SkeletonGraphic>();
    // The pop runs from transparent to white, the reverse of the hint effect, so the checkmark is
    // fully visible when the animation ends.
    pop.Player.Data = TintSkeleton("GoalCheckmark", {{Quest::GoalView::CheckmarkAnimation, 0.3f, White.WithAlpha(0.f), White}});
    pop.Placeholder = Art::BoardPieceSprite(BoardPiece::Checkmark);
    pop.RaycastTarget = false;
    checkmark.SetActive(false);
    // The view is given the checkmark's object and not its skeleton, so it can switch the whole
    // layer on and off.
    goal.LayerCheckmark = &checkmark;
    return goal;
}

// One card: the goals in a row over the reward, on a panel that takes the drops and the taps.
Quest::QuestView& BuildCard(GameObject& row) {
    // The root carries the fade and the body below it carries the tint. The grid sizes and places
    // the root, while the body stretches to fill it.
    auto& root = UiObject("Quest", row, {0.f, 0.f}, {CardWidth, QuestPanelHeight});
    // DisappearController looks for this group on the root; without it the card would not fade.
    root.AddComponent<CanvasGroup>();
    auto& card = root.AddComponent<Quest::QuestView>();
    card.AnimatorDisappear = &root.AddComponent<Platform::Anim::Animator>(DisappearController());

    auto& body = GameObject::Create<RectTransform>("Card", root);
    Stretch(body);
    auto& background = SlicedImage(body, Art::Panel("light"));
    background.Color = CardColor;
    // The background takes the raycasts for the whole card, as the button on this object depends
    // on them.
    background.RaycastTarget = true;
    card.Button = &body.AddComponent<Platform::Ui::Button>();
    card.Animator = &body.AddComponent<Platform::Anim::Animator>(CompleteController());

    // The height leaves 15 above and 15 below a goal: 86 + 30 = 116, with the padding set to
    // match.
    auto& goals = UiObject("Goals", body, {0.f, 34.f}, {CardWidth - 2.f * PanelRim, GoalSize + 30.f});
    auto& layout = goals.AddComponent<Platform::Ui::GridLayoutGroup>();
    layout.CellSize = {GoalSize, GoalSize};
    layout.Spacing = {6.f, 0.f};
    layout.PaddingTop = 15.f;
    // Two goals side by side take 2 * 86 + 6 = 178. A single goal is centred instead of standing
    // at the left, because short rows are centred as well.
    layout.ConstraintCount = 2;
    layout.CenterRows = true;
    layout.CenterShortRows = true;
    card.GoalViews = {&BuildGoal(goals)};

    auto& plate = UiObject("RewardPlate", body, {0.f, -80.f}, {CardWidth - 2.f * PanelRim - 8.f, 56.f});
    SlicedImage(plate, Art::Panel("parchment")).RaycastTarget = false;
    auto& reward = UiObject("Reward", plate, {0.f, 0.f}, {150.f, 56.f});
    auto& value = reward.AddComponent<Hud::CurrencyValueView>();
    auto& icon = UiObject("Icon", reward, {-38.f, 0.f}, {46.f, 46.f});
    // Like the goal's icon, this image starts without a sprite and is filled through the view.
    value.Icon = &AddImage(icon, nullptr);
    value.Icon->PreserveAspect = true;
    auto& amount = UiObject("Value", reward, {30.f, 0.f}, {90.f, 50.f});
    value.ValueText = &Label(amount, "", 34.f, Ink);
    value.ValueText->Bold = true;
    card.RewardView = &value;
    card.AnimationReward = &Effect(body, "RewardEffect", {0.f, -80.f}, 120.f,
                                   TintSkeleton("QuestReward", {{Quest::QuestView::RewardAnimation, 0.6f, White,
                                                                 White.WithAlpha(0.f)}}),
                                   Art::Sparkle());
    // The reward rises over the card before it heads for the dust panel.
    card.RewardPath = {&UiObject("RewardWaypoint", body, {0.f, 160.f}, {10.f, 10.f}).GetTransform()};

    // The light and the sphere are both centred at y = 34, the middle of the goals, and are
    // created after them so that they are drawn on top.
    card.AnimationLight = &Effect(body, "Light", {0.f, 34.f}, 180.f,
                                  TintSkeleton("QuestLight", {{Quest::QuestView::LightAnimation, 0.4f, White,
                                                               White.WithAlpha(0.f)}}),
                                  Art::Sparkle());
    // Both colours are the same white, so the animation sets how long the sphere plays but does
    // not change its look.
    card.AnimationSphere = &Effect(body, "Sphere", {0.f, 34.f}, 64.f,
                                   TintSkeleton("QuestSphere", {{"fly", 0.233f, White, White}}), Art::Sparkle());

    const Platform::Audio::SoundGenerator sounds;
    card.SfxProgress = sounds.Pop();
    card.SfxComplete = sounds.Success();
    card.SfxReward = sounds.Chime();
    return card;
}

} // namespace

Quest::QuestPanelView& BuildQuestPanel(GameObject& parent) {
    auto& object = GameObject::Create<RectTransform>("QuestPanel", parent);
    auto& rect = Rect(object);
    // The anchors stretch across the parent's top edge, so the width follows the parent. With the
    // pivot at the top, the y position is the distance down from that edge.
    rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect.SetPivot({0.5f, 1.f});
    // The shift corrects for insets that differ. With insets of 200 and 100 in a parent 1080 wide,
    // the panel is 780 wide and moved right by 50, so it runs from 200 to 980. This and the
    // negative width below must use the same insets.
    rect.SetAnchoredPosition({(QuestPanelLeftInset - QuestPanelRightInset) / 2.f, -QuestPanelTop});
    rect.SetSizeDelta({-(QuestPanelLeftInset + QuestPanelRightInset), QuestPanelHeight});
    auto& row = object.AddComponent<Platform::Ui::GridLayoutGroup>();
    row.CellSize = {CardWidth, QuestPanelHeight};
    row.Spacing = {CardSpacing, 0.f};
    row.ConstraintCount = CardsInRow;
    row.CenterRows = true;
    row.CenterShortRows = true;
    auto& panel = object.AddComponent<Quest::QuestPanelView>();
    // The list starts with the one card built here, although the row has room for three.
    panel.QuestViews = {&BuildCard(object)};
    return panel;
}

} // namespace Fablegrove::App
