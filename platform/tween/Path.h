#pragma once

#include "platform/engine/Math.h"

#include <cstddef>
#include <vector>

namespace Platform::Tween {

enum class PathType {
    // Straight lines between the points.
    Linear,
    // A smooth curve through every point (uniform Catmull-Rom; the end points repeat as their own
    // outer control points).
    CatmullRom,
};

enum class PathMode {
    // Every coordinate follows the curve.
    Full3D,
    // The curve lies in the XY plane at the start point's depth; the points' z is ignored, so the
    // object never changes depth.
    TopDown2D,
};

struct PathOptions {
    PathType Type = PathType::Linear;
    PathMode Mode = PathMode::Full3D;
    // Samples per segment when measuring a curve (at least 1; straight lines need no more).
    int Resolution = 10;
};

// A path through waypoints, measured by length, so that a fraction of its length maps to a point and
// equal steps of the fraction are equal distances along the path.
class Path {
public:
    Path() = default;
    Path(std::vector<Engine::Vector3> waypoints, PathOptions options);

    const std::vector<Engine::Vector3>& Waypoints() const noexcept { return _waypoints; }
    float Length() const noexcept { return _length; }
    // The point `distance` along the path (clamped to the path).
    Engine::Vector3 PointAtDistance(float distance) const;
    // The point at a fraction of the length (clamped to [0, 1]).
    Engine::Vector3 PointAt(float fraction) const;
    // Distance along the path at which waypoint `index` is reached.
    float WaypointDistance(std::size_t index) const;
    // The exact curve point at parameter `t` (0..1) of segment `segment`, unmeasured.
    Engine::Vector3 SegmentPoint(std::size_t segment, float t) const;

private:
    struct Sample {
        float distance;
        Engine::Vector3 point;
    };

    std::vector<Engine::Vector3> _waypoints;
    PathOptions _options;
    std::vector<Sample> _samples;
    std::vector<float> _waypointDistances;
    float _length = 0.f;
};

} // namespace Platform::Tween
