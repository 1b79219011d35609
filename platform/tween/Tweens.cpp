/*
 * Builds tweens for transforms, colours, alphas and free values, and hands them to the current
 * engine's manager. Most factories pair two lambdas: a starter that reads the start value and an
 * applier that writes the value for an eased progress e, with shared heap state carrying the start
 * from one to the other. Animated objects are held through Ref and looked up on each call, and the
 * step is skipped when the lookup gives null. Making a tween creates the manager if needed, while
 * the queries and bulk operations at the end use the manager only if there is one.
 */
#include "platform/tween/Tweens.h"

#include "platform/engine/CanvasGroup.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/render/Graphic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Platform::Tween {

using Engine::Ref;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The offset of a punch at progress t: key points that swing out by `punch` and back, each swing
// smaller, joined by straight lines and ending at no offset.
Vector3 PunchOffset(Vector3 punch, int vibrato, float elasticity, float t) {
    // A vibrato of zero or less counts as one swing, which also keeps the division by swings below
    // away from zero.
    const int swings = std::max(1, vibrato);
    // The extra segment is the final return to rest. With vibrato 2 the keys are 0, punch, -punch
    // * elastic / 2 and 0, joined by three segments.
    const int segments = swings + 1;
    const float elastic = std::clamp(elasticity, 0.f, 1.f);
    auto key = [&](int k) -> Vector3 {
        // The first and last keys are zero, so the animated value starts and ends exactly at its
        // captured start.
        if (k <= 0 || k > swings) {
            return {};
        }
        const float strength = static_cast<float>(swings - k + 1) / static_cast<float>(swings);
        // Odd keys swing out along punch and even keys swing to the other side; with elasticity 0
        // the even keys lie on the start itself.
        return punch * (k % 2 == 1 ? strength : -strength * elastic);
    };
    // An ease may leave 0..1; clamping keeps the segment index in range and holds the offset at
    // zero there.
    const float s = std::clamp(t, 0.f, 1.f) * static_cast<float>(segments);
    // At t = 1 the floor would name a segment past the last one, so the index is capped and the
    // fraction becomes 1. For vibrato 2, elasticity 1 and t = 0.5, s is 1.5 and the result lies
    // halfway between punch and -punch / 2, that is punch / 4.
    const int index = std::min(static_cast<int>(std::floor(s)), segments - 1);
    return Vector3::LerpUnclamped(key(index), key(index + 1), s - static_cast<float>(index));
}

// Start values read by a tween's starter and used by its applier.
template <class T>
struct Captured {
    // Value-initialised, so a plain float holds 0 until the starter has run.
    T value{};
};

// Shared builder for tweens of one property. The start value is read by the starter, not here, so
// a tween that begins later departs from the object's value at that time. The blending is left to
// set, which receives start, `to` and e; that lets MakePunch pass a strength where the others pass
// an end value.
template <class Target, class Value, class Get, class Set>
TweenPtr MakeLerp(Target& target, Value to, float duration, Get get, Set set) {
    Ref<Target> ref(target);
    // The two lambdas are separate closures, so the start must live behind a shared pointer; a
    // by-value copy in each would leave the applier with the default.
    auto from = std::make_shared<Captured<Value>>();
    return std::make_shared<Tween>(
        duration,
        [ref, from, to, set](float e) {
            if (auto* t = ref.Get()) {
                set(*t, from->value, to, e);
            }
        },
        [ref, from, get] {
            if (auto* t = ref.Get()) {
                from->value = get(*t);
            }
        });
}

// The path can only be built in the starter, because its first waypoint is where the object stands
// at that moment. The applier sees the result since both lambdas point to the same Path object,
// which the starter overwrites.
TweenPtr MakePath(Transform& transform, std::vector<Vector3> points, float duration, PathOptions options, bool local) {
    Ref<Transform> ref(transform);
    auto path = std::make_shared<Path>();
    return std::make_shared<Tween>(
        duration,
        [ref, path, local](float e) {
            if (auto* t = ref.Get()) {
                const Vector3 point = path->PointAt(e);
                local ? t->SetLocalPosition(point) : t->SetPosition(point);
            }
        },
        [ref, path, points = std::move(points), options, local] {
            if (auto* t = ref.Get()) {
                const Vector3 start = local ? t->LocalPosition() : t->Position();
                // Built afresh from the untouched captured points, so another start gives a path
                // from the new position. With no points, the start is the only waypoint.
                std::vector<Vector3> waypoints{start};
                for (std::size_t i = 0; i < points.size(); ++i) {
                    // A path that begins where the object stands would only add an empty segment.
                    if (i == 0 && points[0] == start) {
                        continue;
                    }
                    // Only the first point is compared with the start; repeats further on reach
                    // Path as given.
                    waypoints.push_back(points[i]);
                }
                *path = Path(std::move(waypoints), options);
            }
        });
}

// Here `to` carries the punch strength, not a destination. Each step writes the captured start
// plus an offset, so no error builds up over the steps.
TweenPtr MakePunch(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity, bool scale) {
    return MakeLerp(
        transform, punch, duration, [scale](Transform& t) { return scale ? t.LocalScale() : t.LocalPosition(); },
        [vibrato, elasticity, scale](Transform& t, Vector3 from, Vector3 strength, float e) {
            const Vector3 value = from + PunchOffset(strength, vibrato, elasticity, e);
            scale ? t.SetLocalScale(value) : t.SetLocalPosition(value);
        });
}

} // namespace

// Fetching the manager first means a missing engine throws before the tween is changed. With a
// null target the tween is not tied to an object here, and lookups by object miss it until the
// caller sets one.
TweenPtr Tweens::Register(TweenPtr tween, Engine::Object* target) {
    auto& manager = TweenManager::Current();
    if (target) {
        tween->SetTarget(target);
    }
    // Add takes its pointer by value, so the manager gets a copy and `tween` stays valid for the
    // return.
    manager.Add(tween);
    return tween;
}

// The lerp is unclamped so that overshooting eases show: from x = 0 to 10, an e of 1.1 puts the
// object at 11.
TweenPtr Tweens::Move(Transform& transform, Vector3 to, float duration) {
    return Register(MakeLerp(
                        transform, to, duration, [](Transform& t) { return t.Position(); },
                        [](Transform& t, Vector3 from, Vector3 end, float e) {
                            t.SetPosition(Vector3::LerpUnclamped(from, end, e));
                        }),
                    &transform);
}

// Reads and writes stay in the parent's space, so the motion is carried along by a moving parent,
// unlike Move.
TweenPtr Tweens::LocalMove(Transform& transform, Vector3 to, float duration) {
    return Register(MakeLerp(
                        transform, to, duration, [](Transform& t) { return t.LocalPosition(); },
                        [](Transform& t, Vector3 from, Vector3 end, float e) {
                            t.SetLocalPosition(Vector3::LerpUnclamped(from, end, e));
                        }),
                    &transform);
}

TweenPtr Tweens::AnchorPos(Engine::RectTransform& transform, Vector2 to, float duration) {
    return Register(MakeLerp(
                        transform, to, duration, [](Engine::RectTransform& t) { return t.AnchoredPosition(); },
                        [](Engine::RectTransform& t, Vector2 from, Vector2 end, float e) {
                            t.SetAnchoredPosition(Vector2::LerpUnclamped(from, end, e));
                        }),
                    &transform);
}

// `to` is the final scale and not a factor: from 2 with `to` 3 the tween ends at 3.
TweenPtr Tweens::Scale(Transform& transform, Vector3 to, float duration) {
    return Register(MakeLerp(
                        transform, to, duration, [](Transform& t) { return t.LocalScale(); },
                        [](Transform& t, Vector3 from, Vector3 end, float e) {
                            t.SetLocalScale(Vector3::LerpUnclamped(from, end, e));
                        }),
                    &transform);
}

// All three axes get the same value, z included, so an uneven start scale ends even.
TweenPtr Tweens::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vector3{to, to, to}, duration);
}

// Degrees are blended as plain numbers: a start of 350 and an end of 10 pass through 180 at e =
// 0.5.
TweenPtr Tweens::Rotate(Transform& transform, float toDegrees, float duration) {
    return Register(MakeLerp(
                        transform, toDegrees, duration, [](Transform& t) { return t.LocalRotation(); },
                        [](Transform& t, float from, float end, float e) {
                            t.SetLocalRotation(Engine::Mathf::LerpUnclamped(from, end, e));
                        }),
                    &transform);
}

// The punch is added to the scale, not multiplied: a start of 1 and a punch of 0.2 peak at 1.2.
TweenPtr Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Register(MakePunch(transform, punch, duration, vibrato, elasticity, true), &transform);
}

TweenPtr Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Register(MakePunch(transform, punch, duration, vibrato, elasticity, false), &transform);
}

// Only alpha is written, so the other channels can change freely while this runs.
TweenPtr Tweens::Fade(Render::Graphic& graphic, float to, float duration) {
    return Register(MakeLerp(
                        graphic, to, duration, [](Render::Graphic& g) { return g.Color.a; },
                        [](Render::Graphic& g, float from, float end, float e) {
                            g.Color.a = Engine::Mathf::LerpUnclamped(from, end, e);
                        }),
                    &graphic);
}

TweenPtr Tweens::Fade(Render::SpriteRenderer& renderer, float to, float duration) {
    return Register(MakeLerp(
                        renderer, to, duration, [](Render::SpriteRenderer& r) { return r.Color.a; },
                        [](Render::SpriteRenderer& r, float from, float end, float e) {
                            r.Color.a = Engine::Mathf::LerpUnclamped(from, end, e);
                        }),
                    &renderer);
}

TweenPtr Tweens::Fade(Engine::CanvasGroup& group, float to, float duration) {
    return Register(MakeLerp(
                        group, to, duration, [](Engine::CanvasGroup& g) { return g.Alpha(); },
                        [](Engine::CanvasGroup& g, float from, float end, float e) {
                            g.SetAlpha(Engine::Mathf::LerpUnclamped(from, end, e));
                        }),
                    &group);
}

// Each step writes the whole colour, so a Fade running on the same graphic competes for alpha and
// the last one applied wins.
TweenPtr Tweens::Color(Render::Graphic& graphic, Engine::Color to, float duration) {
    return Register(MakeLerp(
                        graphic, to, duration, [](Render::Graphic& g) { return g.Color; },
                        [](Render::Graphic& g, Engine::Color from, Engine::Color end, float e) {
                            g.Color = Engine::Color::LerpUnclamped(from, end, e);
                        }),
                    &graphic);
}

TweenPtr Tweens::Color(Render::SpriteRenderer& renderer, Engine::Color to, float duration) {
    return Register(MakeLerp(
                        renderer, to, duration, [](Render::SpriteRenderer& r) { return r.Color; },
                        [](Render::SpriteRenderer& r, Engine::Color from, Engine::Color end, float e) {
                            r.Color = Engine::Color::LerpUnclamped(from, end, e);
                        }),
                    &renderer);
}

// An empty getter means a start of 0, and an empty setter lets the tween run without effect. There
// is no Ref check here, so whatever the callbacks refer to must live as long as they can still be
// called.
TweenPtr Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    auto from = std::make_shared<float>(0.f);
    auto tween = std::make_shared<Tween>(
        duration,
        [from, setter = std::move(setter), to](float e) {
            if (setter) {
                setter(Engine::Mathf::LerpUnclamped(*from, to, e));
            }
        },
        [from, getter = std::move(getter)] { *from = getter ? getter() : 0.f; });
    return Register(std::move(tween), nullptr);
}

TweenPtr Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    auto tween = std::make_shared<Tween>(
        duration,
        [from, setter = std::move(setter), to](float e) {
            if (setter) {
                setter(Vector3::LerpUnclamped(*from, to, e));
            }
        },
        [from, getter = std::move(getter)] { *from = getter ? getter() : Vector3{}; });
    return Register(std::move(tween), nullptr);
}

// The start is fixed by the caller, so the tween needs neither a starter nor shared state.
TweenPtr Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto tween = std::make_shared<Tween>(duration, [from, to, setter = std::move(setter)](float e) {
        if (setter) {
            setter(Engine::Mathf::LerpUnclamped(from, to, e));
        }
    });
    return Register(std::move(tween), nullptr);
}

TweenPtr Tweens::MovePath(Transform& transform, std::vector<Vector3> points, float duration, PathOptions options) {
    return Register(MakePath(transform, std::move(points), duration, options, false), &transform);
}

// Both the points and the prepended start are in the parent's space.
TweenPtr Tweens::LocalPath(Transform& transform, std::vector<Vector3> points, float duration, PathOptions options) {
    return Register(MakePath(transform, std::move(points), duration, options, true), &transform);
}

SequencePtr Tweens::Sequence() {
    // Inside this class the bare name means this function, so the type needs its namespace. The
    // pointer is returned directly because Register answers only a TweenPtr.
    auto sequence = std::make_shared<Platform::Tween::Sequence>();
    Register(sequence, nullptr);
    return sequence;
}

TweenPtr Tweens::Interval(float duration) {
    return Register(std::make_shared<Tween>(duration, Tween::Applier{}), nullptr);
}

// TryCurrent keeps a mere kill from creating a manager or throwing without an engine, for instance
// during teardown.
int Tweens::Kill(const Engine::Object* target, bool complete) {
    auto* manager = TweenManager::TryCurrent();
    return manager ? manager->Kill(target, complete) : 0;
}

int Tweens::KillById(const Engine::Object* target, std::string_view id, bool complete) {
    auto* manager = TweenManager::TryCurrent();
    return manager ? manager->KillById(target, id, complete) : 0;
}

int Tweens::Complete(const Engine::Object* target) {
    auto* manager = TweenManager::TryCurrent();
    return manager ? manager->Complete(target) : 0;
}

// Works on a returned list rather than the manager's own. The count is of matching tweens,
// including those already paused.
int Tweens::Pause(const Engine::Object* target) {
    auto* manager = TweenManager::TryCurrent();
    if (!manager) {
        return 0;
    }
    const auto tweens = manager->TweensOf(target);
    for (const auto& tween : tweens) {
        tween->Pause();
    }
    return static_cast<int>(tweens.size());
}

int Tweens::Play(const Engine::Object* target) {
    auto* manager = TweenManager::TryCurrent();
    if (!manager) {
        return 0;
    }
    const auto tweens = manager->TweensOf(target);
    for (const auto& tween : tweens) {
        tween->Play();
    }
    return static_cast<int>(tweens.size());
}

// Tweens nested in a sequence do not count, as TweensOf looks at top-level ones.
bool Tweens::IsTweening(const Engine::Object* target) {
    auto* manager = TweenManager::TryCurrent();
    return manager && !manager->TweensOf(target).empty();
}

int Tweens::KillAll(bool complete) {
    auto* manager = TweenManager::TryCurrent();
    return manager ? manager->KillAll(complete) : 0;
}

std::size_t Tweens::ActiveCount() {
    auto* manager = TweenManager::TryCurrent();
    return manager ? manager->ActiveCount() : 0;
}

} // namespace Platform::Tween
