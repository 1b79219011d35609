/*
 * Checks the easing curves computed by Evaluate in three ways: fixed values at chosen points, the
 * ends and the clamping of the input, and the symmetry between related curves. The fixed values
 * pin down individual formulas, and the symmetry checks extend that to points without a listed
 * value. A last test varies the optional overshoot argument of the back curve.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <gtest/gtest.h>
#include <utility>

namespace {

using Platform::Tween::Ease;
using Platform::Tween::Evaluate;

// The size is deduced from the list, but the entries are kept by hand: a new curve is covered by
// the endpoint test only once it is added here.
constexpr std::array AllEases{
    Ease::Linear,       Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InExpo,   Ease::OutExpo,   Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,
    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,   Ease::InOutBack,   Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce, Ease::InOutBounce,
};

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked values: InQuad at 0.5 is 0.5 squared, 0.25, and OutQuad is one minus that, 0.75.
    // InExpo at 0.5 is 2 to the power -5, 0.03125. Back and elastic curves may leave the range 0
    // to 1, hence the negative entries and those above one.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},  {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuart, 0.5f, 0.0625f},    {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
    for (const auto ease : AllEases) {
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.f), 0.f) << static_cast<int>(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.f), 1.f) << static_cast<int>(ease);
        // Input below 0 counts as 0 and input above 1 as 1, so an overshooting time cannot carry a
        // curve past its end.
        EXPECT_FLOAT_EQ(Evaluate(ease, -0.5f), 0.f) << static_cast<int>(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 2.f), 1.f) << static_cast<int>(ease);
    }
}

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InExpo, Ease::OutExpo},       {Ease::InCirc, Ease::OutCirc},
        {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce},
    };
    for (const auto& [in, out] : pairs) {
        // Starts at 0.05 so that the samples fall between the ends, which have their own test.
        for (float t = 0.05f; t < 1.f; t += 0.1f) {
            // An out curve is its in curve turned by half a circle. For quad at 0.25: 1 - 0.75
            // squared is 0.4375, the same as OutQuad there.
            EXPECT_NEAR(Evaluate(out, t), 1.f - Evaluate(in, 1.f - t), 1e-5f) << static_cast<int>(in) << " at " << t;
        }
    }
    const Ease inOuts[] = {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic,  Ease::InOutQuart,  Ease::InOutExpo,
                           Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic};
    for (const auto ease : inOuts) {
        for (float t = 0.05f; t < 1.f; t += 0.1f) {
            // The same turn maps an in-out curve onto itself: InOutQuad gives 0.125 at 0.25 and
            // 0.875 at 0.75, which add up to one.
            EXPECT_NEAR(Evaluate(ease, t), 1.f - Evaluate(ease, 1.f - t), 1e-5f)
                << static_cast<int>(ease) << " at " << t;
        }
    }
}

TEST(EaseTest, BackOvershootIsAdjustable) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::InBack, 0.5f, 0.f), 0.125f) << "no overshoot leaves a cubic";
    // A larger overshoot pulls the start of the curve further below zero, so the value for 3 must
    // be the smaller one.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 3.f), Evaluate(Ease::InBack, 0.3f));
}

} // namespace
