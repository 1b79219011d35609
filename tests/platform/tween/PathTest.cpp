/*
 * Checks the geometry of paths through waypoints and the tweens that move a transform along them.
 * The plain tests build a Path and query it by distance, by fraction of its length or by segment.
 * The fixture tests need an engine, since a tween moves its transform only as frames are stepped.
 * They also show how the object's own position becomes the start of the path.
 */
#include "platform/tween/Path.h"

#include "platform/engine/GameObject.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace Platform::Engine;
using namespace Platform::Tween;

// The first two segments are 3-4-5 triangles and so exactly 5 long; the last spans 4 by 5 and
// measures the square root of 41.
const std::vector<Vector3> Zigzag{{0.f, 0.f, 0.f}, {4.f, 3.f, 0.f}, {8.f, 0.f, 0.f}, {12.f, 5.f, 0.f}};

TEST(PathTest, ALinearPathIsMeasuredExactly) {
    const Path path(Zigzag, {PathType::Linear});
    EXPECT_FLOAT_EQ(path.Length(), 5.f + 5.f + std::sqrt(41.f));
    EXPECT_EQ(path.PointAtDistance(2.5f), (Vector3{2.f, 1.5f, 0.f}));
    // 7.5 lies 2.5 into the second segment, halfway between (4, 3) and (8, 0).
    EXPECT_EQ(path.PointAtDistance(7.5f), (Vector3{6.f, 1.5f, 0.f}));
    // Fractions outside 0 to 1 are held at the first and last point.
    EXPECT_EQ(path.PointAt(-1.f), Zigzag.front());
    EXPECT_EQ(path.PointAt(2.f), Zigzag.back());
}

TEST(PathTest, CatmullRomPassesThroughEveryPointAndBendsBetweenThem) {
    const Path path(Zigzag, {PathType::CatmullRom, PathMode::Full3D, 10});
    for (std::size_t i = 0; i < Zigzag.size(); ++i) {
        EXPECT_EQ(path.PointAtDistance(path.WaypointDistance(i)), Zigzag[i]) << "waypoint " << i;
        // Four points make three segments, so the last waypoint has none that starts at it. For i
        // = 3 the index is held at 2 and the segment is read at its end, 1, instead of its start,
        // 0.
        EXPECT_EQ(path.SegmentPoint(std::min(i, Zigzag.size() - 2), i + 1 < Zigzag.size() ? 0.f : 1.f), Zigzag[i]);
    }
    EXPECT_GT(path.Length(), Path(Zigzag, {PathType::Linear}).Length()) << "a curve is longer than its chords";
    // Halfway along the first segment the curve lies off the straight line between the points.
    const Vector3 mid = path.SegmentPoint(0, 0.5f);
    EXPECT_GT(std::fabs(mid.y - 1.5f), 0.05f);
}

TEST(PathTest, TopDownModeKeepsTheStartDepth) {
    // The depths differ at every point, so any that leaked into the flat path would show. Its z
    // stays at the -2 of the first point.
    const std::vector<Vector3> points{{0.f, 0.f, -2.f}, {3.f, 4.f, 7.f}, {6.f, 0.f, 9.f}};
    const Path flat(points, {PathType::CatmullRom, PathMode::TopDown2D, 10});
    const Path full(points, {PathType::CatmullRom, PathMode::Full3D, 10});
    for (float f = 0.f; f <= 1.f; f += 0.1f) {
        EXPECT_FLOAT_EQ(flat.PointAt(f).z, -2.f);
    }
    // The end is checked on its own because adding 0.1f repeatedly need not land exactly on 1.
    EXPECT_FLOAT_EQ(full.PointAt(1.f).z, 9.f);
    EXPECT_EQ(flat.PointAt(1.f), (Vector3{6.f, 0.f, -2.f}));
}

TEST(PathTest, DegeneratePaths) {
    // A path without points has no length to divide by and gives the zero vector; one with a
    // single point stays at that point.
    EXPECT_EQ(Path({}, {}).PointAt(0.5f), Vector3::Zero());
    const Path single({{1.f, 2.f, 3.f}}, {PathType::CatmullRom});
    EXPECT_FLOAT_EQ(single.Length(), 0.f);
    EXPECT_EQ(single.PointAt(0.7f), (Vector3{1.f, 2.f, 3.f}));
}

class PathTweenTest : public Platform::Testing::EngineTest {};

TEST_F(PathTweenTest, APathTweenMovesAtAnEvenSpeedAlongTheCurveFromWhereTheObjectStands) {
    auto& transform = GameObject::Create("flyer").GetTransform();
    transform.SetPosition({-4.f, 0.f, 1.f});
    // Only three points are given; the curve begins at the transform's current position, (-4, 0,
    // 1).
    auto tween = Tweens::MovePath(transform, {{0.f, 6.f, 1.f}, {8.f, 0.f, 1.f}, {12.f, 6.f, 1.f}}, 1.f,
                                  {PathType::CatmullRom, PathMode::TopDown2D, 10})
                     ->SetEase(Ease::Linear);
    std::vector<float> steps;
    Vector3 previous = transform.Position();
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        steps.push_back(Vector3::Distance(previous, transform.Position()));
        previous = transform.Position();
        EXPECT_FLOAT_EQ(transform.Position().z, 1.f);
    }
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(transform.Position(), (Vector3{12.f, 6.f, 1.f}));
    const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
    // Distances are measured in a straight line between frames, which is slightly shorter than the
    // arc in a bend, so the steps are compared with a 5% margin.
    EXPECT_LT(*longest / *shortest, 1.05f) << "even steps along the curve, also through its bends";
}

TEST_F(PathTweenTest, APathThatBeginsAtTheObjectSkipsTheRepeatedPoint) {
    auto& transform = GameObject::Create("flyer").GetTransform();
    transform.SetLocalPosition({1.f, 1.f, 0.f});
    // The first point equals the object's position and is dropped instead of making a segment of
    // zero length. Half of the one-second move from x = 1 to x = 5 then lies at 3.
    Tweens::LocalPath(transform, {{1.f, 1.f, 0.f}, {5.f, 1.f, 0.f}}, 1.f)->SetEase(Ease::Linear);
    StepFrames(30);
    EXPECT_NEAR(transform.LocalPosition().x, 3.f, 1e-3f);
}

} // namespace
