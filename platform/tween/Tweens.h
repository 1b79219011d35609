#pragma once

#include "platform/engine/Math.h"
#include "platform/tween/Path.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Platform::Engine {
class CanvasGroup;
class Object;
class RectTransform;
class Transform;
} // namespace Platform::Engine

namespace Platform::Render {
class Graphic;
class SpriteRenderer;
} // namespace Platform::Render

namespace Platform::Tween {

// Making tweens. Each answers a playing tween registered with the current Engine's manager (so an
// engine must exist), targeting the object it animates: Kill(target) finds it and destroying the
// object kills it. Durations are seconds; a duration of 0 jumps to the end in the next Animations phase.
class Tweens {
public:
    // World position.
    static TweenPtr Move(Engine::Transform& transform, Engine::Vector3 to, float duration);
    static TweenPtr LocalMove(Engine::Transform& transform, Engine::Vector3 to, float duration);
    static TweenPtr AnchorPos(Engine::RectTransform& transform, Engine::Vector2 to, float duration);
    // Local scale.
    static TweenPtr Scale(Engine::Transform& transform, Engine::Vector3 to, float duration);
    static TweenPtr Scale(Engine::Transform& transform, float to, float duration);
    // Local rotation about Z, in degrees, the long way round when asked for (no wrapping).
    static TweenPtr Rotate(Engine::Transform& transform, float toDegrees, float duration);

    // Swings the local scale (or local position) out by `punch` and back to where it started,
    // `vibrato` times, each swing smaller than the last. `elasticity` (0..1) is how far each swing back
    // goes past the start: 0 swings out and straight back, 1 swings as far to the other side.
    static TweenPtr PunchScale(Engine::Transform& transform, Engine::Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.f);
    static TweenPtr PunchPosition(Engine::Transform& transform, Engine::Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.f);

    // Alpha of a UI graphic's colour, of a sprite renderer's colour, of a canvas group.
    static TweenPtr Fade(Render::Graphic& graphic, float to, float duration);
    static TweenPtr Fade(Render::SpriteRenderer& renderer, float to, float duration);
    static TweenPtr Fade(Engine::CanvasGroup& group, float to, float duration);
    // Every channel of the colour, alpha included.
    static TweenPtr Color(Render::Graphic& graphic, Engine::Color to, float duration);
    static TweenPtr Color(Render::SpriteRenderer& renderer, Engine::Color to, float duration);

    // Any value through a getter and a setter; the getter is read once, when the tween starts. No target
    // is set: give one with SetTarget when the value belongs to an object.
    static TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static TweenPtr To(std::function<Engine::Vector3()> getter, std::function<void(Engine::Vector3)> setter,
                       Engine::Vector3 to, float duration);
    // A value from `from` to `to`, handed to `setter` at every step.
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> setter);

    // Moves the world position (or local position) along a path from where the object is through
    // `points`; see Path.h for the options. The eased progress is distance along the path, so the
    // object moves at an even speed on a linear ease.
    static TweenPtr MovePath(Engine::Transform& transform, std::vector<Engine::Vector3> points, float duration,
                             PathOptions options = {});
    static TweenPtr LocalPath(Engine::Transform& transform, std::vector<Engine::Vector3> points, float duration,
                              PathOptions options = {});

    // An empty sequence, playing.
    static SequencePtr Sequence();
    // A tween that does nothing for `duration`, for waits that take part in a sequence.
    static TweenPtr Interval(float duration);

    // Over the tweens whose target is `target`; each answers how many it touched.
    static int Kill(const Engine::Object* target, bool complete = false);
    static int KillById(const Engine::Object* target, std::string_view id, bool complete = false);
    static int Complete(const Engine::Object* target);
    static int Pause(const Engine::Object* target);
    static int Play(const Engine::Object* target);
    static bool IsTweening(const Engine::Object* target);
    static int KillAll(bool complete = false);
    // Active top-level tweens of the current engine (0 without an engine).
    static std::size_t ActiveCount();

private:
    static TweenPtr Register(TweenPtr tween, Engine::Object* target);
};

} // namespace Platform::Tween
