/*
 * Computes eased progress from a curve and a progress value. Evaluate clamps the input, answers
 * both ends directly and picks a formula for what lies between, so the formulas need not hit 0 and
 * 1 exactly. Bounce and elastic curves go through helpers, and their in, out and in-out forms are
 * built by mirroring or by squeezing two halves together.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Platform::Tween {

namespace {

constexpr float Pi = 3.14159265358979323846f;
constexpr float HalfPi = Pi / 2.f;
constexpr float TwoPi = Pi * 2.f;

// Four parabolas that meet at height 1. Since 7.5625 is 2.75 squared, the first reaches 1 at t =
// 1/2.75; the others dip to 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: 7.5625 *
// (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) {
        return n * t * t;
    }
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Phase shift that makes an elastic curve start from rest for amplitude `a` and period `p`.
float ElasticShift(float a, float p) {
    // Needs a >= 1, or asin has no real result. For a = 1 the shift is a quarter period: 0.075 for
    // p = 0.3.
    return p / TwoPi * std::asin(1.f / a);
}

// The swing grows towards the end. At t = 1 the power is 1 and the shift makes the sine term
// exactly -1/a, giving 1.
float InElastic(float t, float a, float p) {
    const float s = ElasticShift(a, p);
    t -= 1.f;
    return -(a * std::pow(2.f, 10.f * t) * std::sin((t - s) * TwoPi / p));
}

// The swing fades out: at t = 0 the sine term cancels the added 1, and near t = 1 what is left is
// about a/1024.
float OutElastic(float t, float a, float p) {
    const float s = ElasticShift(a, p);
    return a * std::pow(2.f, -10.f * t) * std::sin((t - s) * TwoPi / p) + 1.f;
}

} // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    t = std::clamp(t, 0.f, 1.f);
    // The ends are exact for every curve, so a finished tween lands on its target bit for bit.
    if (t <= 0.f) {
        return 0.f;
    }
    if (t >= 1.f) {
        return 1.f;
    }
    // Elastic curves swing with the full change as amplitude; only their period is adjustable.
    const float amplitude = 1.f;
    // The period is a divisor in the elastic helpers, so zero or a negative value falls back to
    // the default.
    const float p = period > 0.f ? period : DefaultPeriod;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.f - std::cos(t * HalfPi);
    case Ease::OutSine:
        return std::sin(t * HalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(Pi * t) - 1.f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return -t * (t - 2.f);
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump; the other in-out curves join
        // there too.
        return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1.f;
        return u * u * u + 1.f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) {
            return 4.f * t * t * t;
        }
        // Runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of 0.9375.
        const float u = 2.f * t - 2.f;
        return 0.5f * u * u * u + 1.f;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        const float u = t - 1.f;
        return 1.f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) {
            return 8.f * t * t * t * t;
        }
        const float u = t - 1.f;
        return 1.f - 8.f * u * u * u * u;
    }
    case Ease::InExpo:
        // Tends to 2^-10, not 0, as t nears 0; the early return supplies the exact start.
        return std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo:
        return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 0.5f * (2.f - std::pow(2.f, -20.f * t + 10.f));
    case Ease::InCirc:
        // The clamp keeps t * t at or below 1, so the root stays real.
        return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: {
        const float u = t - 1.f;
        return std::sqrt(1.f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) {
            return 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t));
        }
        const float u = -2.f * t + 2.f;
        return 0.5f * (std::sqrt(1.f - u * u) + 1.f);
    }
    case Ease::InBack:
        // Negative while t < overshoot / (overshoot + 1), about 0.63 by default. An overshoot of 0
        // leaves a plain cubic.
        return t * t * ((overshoot + 1.f) * t - overshoot);
    case Ease::OutBack: {
        const float u = t - 1.f;
        return u * u * ((overshoot + 1.f) * u + overshoot) + 1.f;
    }
    case Ease::InOutBack: {
        // The default overshoot becomes about 2.595. Both halves use the same s, and each gives
        // 0.5 where they meet at u = 1.
        const float s = overshoot * 1.525f;
        float u = t * 2.f;
        if (u < 1.f) {
            return 0.5f * (u * u * ((s + 1.f) * u - s));
        }
        u -= 2.f;
        return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
    }
    case Ease::InElastic:
        return InElastic(t, amplitude, p);
    case Ease::OutElastic:
        return OutElastic(t, amplitude, p);
    case Ease::InOutElastic: {
        // The in-out curve spreads each half over twice the time, so it uses a longer period.
        const float q = p * 1.5f;
        return t < 0.5f ? 0.5f * InElastic(2.f * t, amplitude, q)
                        : 0.5f * OutElastic(2.f * t - 1.f, amplitude, q) + 0.5f;
    }
    case Ease::InBounce:
        // OutBounce turned around in time and value: t = 0.5 gives 1 - 0.765625 = 0.234375.
        return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
    }
    // Reached only for a value outside the enumerators; progress then stays linear.
    return t;
}

} // namespace Platform::Tween
