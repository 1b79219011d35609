/*
 * Builds a flask in code: a skeleton of colourless slots, an animator controller whose states are
 * sampled by functions, and the object tree they move. A sampler turns a state's time into a Pose,
 * and Apply writes it to the children and slots. Apply finds both by name, so the names used in
 * Build and SkeletonData have to match the ones it searches for. The skeleton data and the
 * controller are shared by the flasks, so samplers read what differs between flasks from the
 * animator they are given.
 */
#include "games/potions/FlaskRig.h"

#include "games/potions/FlaskIdleStateBehaviour.h"
#include "games/potions/FlaskView.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SlotAttachment.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SortingGroup.h"
#include "platform/engine/Transform.h"
#include "platform/render/PlaceholderArt.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Quillmoor::Fablegrove::Games::Potions {

namespace Art = Platform::Render::PlaceholderArt;
using Platform::Anim::Animator;
using Platform::Engine::Color;
using Platform::Engine::GameObject;
using Platform::Engine::Vector3;

namespace {

constexpr int MaxLevel = FlaskView::MaxPotionsPerFlask;

// The parts' own sorting orders: they count among the flask's sorting group, and against the other
// flasks while the group is off (a selected flask).
constexpr int SectionOrder = 11;
constexpr int LineOrder = 12;
constexpr int StreamOrder = 13;
constexpr int GlassOrder = 14;
constexpr int CorkOrder = 15;

std::string Numbered(const char* name, int number) {
    std::string text = name;
    text += std::to_string(number);
    return text;
}

std::string Idle(int level) {
    return Numbered("Filled", level);
}

// A higher target names a fill, a lower one a pour: (1, 3) gives "Fill1_3" and (3, 1) gives
// "Pour3_1".
std::string Change(int from, int to) {
    std::string name = Numbered(to > from ? "Fill" : "Pour", from);
    name += "_";
    name += std::to_string(to);
    return name;
}

// Clamps t first, so callers may pass times before the start or after the end of their phase. It
// eases in and out: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
float Smooth(float t) {
    t = Platform::Engine::Mathf::Clamp01(t);
    return t * t * (3.f - 2.f * t);
}

// What one moment of an animation shows.
struct Pose {
    // In layers, with fractions while the potion rises or sinks.
    float level = 0.f;
    // In degrees; a negative tilt tips the flask to the right.
    float tilt = 0.f;
    // The stream that shows (0 to 3), none below 0.
    int stream = -1;
    // Opacity of the cork, from 0 (off) to 1 (on).
    float cork = 0.f;
};

void Apply(Animator& animator, const Pose& pose) {
    auto& flask = animator.GetGameObject();
    auto& transform = flask.GetTransform();
    transform.SetLocalRotation(pose.tilt);
    for (int i = 0; i < MaxLevel; ++i) {
        if (auto* section = transform.Find(Numbered("Section", i + 1))) {
            // Each layer shows its share of the level: at 2.5 the four scales are 1, 1, 0.5 and 0.
            section->SetLocalScale({1.f, std::clamp(pose.level - static_cast<float>(i), 0.f, 1.f), 1.f});
        }
    }
    if (auto* line = transform.Find("ColorLine")) {
        // At level 2 the line lies at -1.2 + 0.5 * 2 = -0.2, which is where the third layer
        // begins.
        line->SetLocalPosition({0.f, FlaskRig::LiquidBottom + FlaskRig::LayerHeight * pose.level, 0.f});
    }
    // Streams hang from the mouth on the side poured to, straight down whatever the tilt.
    const float side = animator.GetBool(FlaskView::PourRightHash) ? 1.f : -1.f;
    for (int i = 0; i < MaxLevel; ++i) {
        if (auto* stream = transform.Find(Numbered("Waterfall", i + 1))) {
            stream->SetLocalPosition({side * FlaskRig::MouthHalfWidth, FlaskRig::MouthY, 0.f});
            stream->SetLocalRotation(-pose.tilt);
        }
    }
    if (auto* cork = transform.Find("Cork")) {
        if (auto* sprite = cork->GetGameObject().GetComponent<Platform::Render::SpriteRenderer>()) {
            sprite->Color.a = pose.cork;
        }
        // The cork shrinks from 1.4 times its size to 1 while it fades in.
        const float pop = 1.f + 0.4f * (1.f - pose.cork);
        cork->SetLocalScale({pop, pop, 1.f});
    }
    auto* skeleton = flask.GetComponent<Platform::Anim::SkeletonAnimation>();
    if (auto* posed = skeleton ? skeleton->GetSkeleton() : nullptr) {
        for (int i = 0; i < MaxLevel; ++i) {
            if (auto* slot = posed->FindSlot(Numbered(FlaskView::WaterfallSlotNameFormat, i + 1))) {
                // Only the alpha is written, as a mask: FlaskView multiplies its own colour by it.
                // A stream of -1 matches no index and hides all of them.
                slot->Color.a = i == pose.stream ? 1.f : 0.f;
            }
        }
        if (auto* slot = posed->FindSlot(FlaskView::ColorLineSlotName)) {
            slot->Color.a = pose.level > 0.01f ? 1.f : 0.f;
        }
    }
}

bool Sealed(const Animator& animator) {
    return animator.GetBool(FlaskView::SealedHash);
}

void SampleIdle(Animator& animator, int level) {
    // "sealed" puts the cork on only at the top level; at lower ones it has no effect.
    Apply(animator, {static_cast<float>(level), 0.f, -1, Sealed(animator) && level == MaxLevel ? 1.f : 0.f});
}

// The potion rises while the source's stream runs; the cork goes on at the end.
void SampleFill(Animator& animator, int from, int to, float t) {
    // The rise lasts from t = 0.3 to 0.85 and the cork fades in after it, from 0.85 to 1. Filling
    // from 1 to 3, t = 0.575 gives Smooth(0.5) = 0.5 and so level 2.
    const float rise = Smooth((t - 0.3f) / 0.55f);
    const float cork = Sealed(animator) && to == MaxLevel ? Platform::Engine::Mathf::Clamp01((t - 0.85f) / 0.15f) : 0.f;
    Apply(animator, {static_cast<float>(from) + static_cast<float>(to - from) * rise, 0.f, -1, cork});
}

// Tipped over, the stream runs while the potion sinks, then upright again.
void SamplePour(Animator& animator, int from, int to, float t) {
    // Tips over until 0.25, holds, and rights itself from 0.8 on. At t = 0.9 this is Smooth(0.5) =
    // 0.5, half the tilt or 35 degrees.
    const float tipped = t < 0.25f ? Smooth(t / 0.25f) : (t > 0.8f ? Smooth((1.f - t) / 0.2f) : 1.f);
    const float side = animator.GetBool(FlaskView::PourRightHash) ? -1.f : 1.f;
    // Sinks between 0.3 and 0.8, inside the time from 0.25 to 0.82 in which the stream shows, so
    // the level doesn't move without a stream.
    const float sink = Smooth((t - 0.3f) / 0.5f);
    const bool streams = t >= 0.25f && t <= 0.82f;
    // The stream belongs to the top layer before the pour: from level 3 it is index 2. As a pour
    // goes to a lower level, from is at least 1 and the index is valid.
    Apply(animator, {static_cast<float>(from) - static_cast<float>(from - to) * sink, side * FlaskRig::PourTilt * tipped,
                     streams ? from - 1 : -1, 0.f});
}

// Hangs a part on the flask under two names: Apply finds and moves the object by its own name,
// while the slot name ties the sprite to the skeleton slot that FlaskView colours.
Platform::Anim::SlotAttachment& Attach(GameObject& flask, const std::string& name, const std::string& slot,
                                       Art::FlaskPart part, Vector3 position, int order) {
    auto& object = GameObject::Create(name, flask);
    object.GetTransform().SetLocalPosition(position);
    auto& attachment = object.AddComponent<Platform::Anim::SlotAttachment>();
    attachment.SlotName = slot;
    attachment.Sprite = Art::Flask(part);
    attachment.SortingOrder = order;
    return attachment;
}

} // namespace

std::shared_ptr<const Platform::Anim::SkeletonData> FlaskRig::SkeletonData() {
    static const auto data = [] {
        auto skeleton = std::make_shared<Platform::Anim::SkeletonData>();
        skeleton->Name = "flask";
        // The slot names come from FlaskView's constants because its Awake looks the slots up by
        // them.
        for (const auto* section : FlaskView::SectionSlotNames) {
            skeleton->Slots.push_back({section, Color::Clear()});
        }
        for (int i = 0; i < MaxLevel; ++i) {
            skeleton->Slots.push_back({Numbered(FlaskView::WaterfallSlotNameFormat, i + 1), Color::Clear()});
        }
        skeleton->Slots.push_back({FlaskView::ColorLineSlotName, Color::Clear()});
        return std::shared_ptr<const Platform::Anim::SkeletonData>(std::move(skeleton));
    }();
    return data;
}

std::shared_ptr<const Platform::Anim::AnimatorController> FlaskRig::AnimatorController() {
    static const auto controller = [] {
        Platform::Anim::AnimatorController::Builder builder("Flask");
        builder.Int("filled_to").Bool("sealed").Trigger("force").Bool("pour_right");
        for (int level = 0; level <= MaxLevel; ++level) {
            // The behaviour reports each arrival at rest to the view; without it an animated
            // update would have nothing to end its wait after a change.
            builder.State(Idle(level), 1.f, true)
                .Sample([level](Animator& animator, float) { SampleIdle(animator, level); })
                .Behaviour<FlaskIdleStateBehaviour>();
        }
        // One state for each ordered pair of different levels: five levels, 0 to 4, give 5 * 4 =
        // 20.
        for (int from = 0; from <= MaxLevel; ++from) {
            for (int to = 0; to <= MaxLevel; ++to) {
                if (from == to) {
                    continue;
                }
                // The levels are captured by value, as the sampler is run long after these loops
                // have ended.
                builder.State(Change(from, to), ChangeSeconds).Sample([from, to](Animator& animator, float t) {
                    if (to > from) {
                        SampleFill(animator, from, to, t);
                    } else {
                        SamplePour(animator, from, to, t);
                    }
                });
            }
        }
        for (int level = 0; level <= MaxLevel; ++level) {
            // The trigger alone doesn't say where to go; the level condition picks the one
            // matching idle state.
            builder.AnyStateTransition(Idle(level), true).If("force").Equals("filled_to", level);
        }
        for (int from = 0; from <= MaxLevel; ++from) {
            for (int to = 0; to <= MaxLevel; ++to) {
                if (from != to) {
                    // Only idle states react to a new level. If "filled_to" changes during a
                    // change state without "force", that state plays to its end, and its idle
                    // state then leaves for the newer level.
                    builder.Transition(Idle(from), Change(from, to)).Equals("filled_to", to);
                    builder.Transition(Change(from, to), Idle(to)).AfterExitTime(1.f);
                }
            }
        }
        return builder.DefaultState(Idle(0)).Build();
    }();
    return controller;
}

FlaskView& FlaskRig::Build(GameObject& parent) {
    auto& flask = GameObject::Create("Flask", parent);
    flask.AddComponent<Platform::Engine::SortingGroup>();
    // Before the skeleton, so the animator poses the slots and the view colours them in the same frame.
    flask.AddComponent<Animator>(AnimatorController());
    flask.AddComponent<Platform::Anim::SkeletonAnimation>().Player.Data = SkeletonData();
    flask.AddComponent<Platform::Ui::BoxCollider2D>().Size = {1.1f, 2.8f};

    for (int i = 0; i < MaxLevel; ++i) {
        Attach(flask, Numbered("Section", i + 1), FlaskView::SectionSlotNames[static_cast<std::size_t>(i)],
               i == 0 ? Art::FlaskPart::BottomLayer : Art::FlaskPart::Layer,
               {0.f, LiquidBottom + LayerHeight * static_cast<float>(i), 0.f}, SectionOrder);
    }
    Attach(flask, "ColorLine", FlaskView::ColorLineSlotName, Art::FlaskPart::Line, {0.f, LiquidBottom, 0.f},
           LineOrder);
    for (int i = 0; i < MaxLevel; ++i) {
        Attach(flask, Numbered("Waterfall", i + 1), Numbered(FlaskView::WaterfallSlotNameFormat, i + 1),
               Art::FlaskPart::Stream, {MouthHalfWidth, MouthY, 0.f}, StreamOrder);
    }
    auto& glass = GameObject::Create("Glass", flask).AddComponent<Platform::Render::SpriteRenderer>();
    glass.Sprite = Art::Flask(Art::FlaskPart::Glass);
    glass.SortingOrder = GlassOrder;
    auto& corkObject = GameObject::Create("Cork", flask);
    corkObject.GetTransform().SetLocalPosition({0.f, MouthY + 0.1f, 0.f});
    auto& cork = corkObject.AddComponent<Platform::Render::SpriteRenderer>();
    cork.Sprite = Art::Flask(Art::FlaskPart::Cork);
    // Invisible from the start, so a new flask shows no cork before its first pose.
    cork.Color.a = 0.f;
    cork.SortingOrder = CorkOrder;

    // Tipped by PourTilt, the mouth's corner on that side stands this far from the flask's centre; the
    // spout points put it half a unit over the target's mouth.
    const float radians = PourTilt * Platform::Engine::Mathf::Deg2Rad;
    // Turns the mouth's corner (0.44, 1.04) by 70 degrees. Reach is about 0.15 + 0.98 = 1.13, and
    // drop about 0.36 - 0.41 = -0.06, just below the flask's centre.
    const float reach = MouthHalfWidth * std::cos(radians) + MouthY * std::sin(radians);
    const float drop = MouthY * std::cos(radians) - MouthHalfWidth * std::sin(radians);
    const float above = MouthY + 0.5f;
    auto& right = GameObject::Create("PourRight", flask).GetTransform();
    // About (1.13, -1.60). GetPouringPosition puts this point on the target, which lifts the
    // flask's centre by 1.60 and leaves the tipped corner at 1.54, half a unit over the mouth at
    // 1.04.
    right.SetLocalPosition({reach, drop - above, 0.f});
    auto& left = GameObject::Create("PourLeft", flask).GetTransform();
    left.SetLocalPosition({-reach, drop - above, 0.f});

    // Added last, because its Awake looks for the sorting group, the animator and the skeleton on
    // this object.
    auto& view = flask.AddComponent<FlaskView>();
    view.PourRight = &right;
    view.PourLeft = &left;
    return view;
}

} // namespace Quillmoor::Fablegrove::Games::Potions
