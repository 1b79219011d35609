#pragma once

#include <functional>

namespace Platform::Tween {

// The shape of a tween's progress over its duration. Each maps 0 to 0 and 1 to 1; Back and Elastic
// overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when nobody says otherwise: a soft arrival.
inline constexpr Ease DefaultEase = Ease::OutQuad;
// How far Back eases overshoot (about 10%).
inline constexpr float DefaultOvershoot = 1.70158f;
// Elastic eases: the oscillation period as a share of the duration.
inline constexpr float DefaultPeriod = 0.3f;

// A curve drawn by hand (for example sampled from an artist's curve): progress in, eased value out.
using EaseCurve = std::function<float(float)>;

// The eased value at progress t (clamped to [0, 1]). `overshoot` shapes Back eases, `period` Elastic ones.
float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot, float period = DefaultPeriod);

} // namespace Platform::Tween
