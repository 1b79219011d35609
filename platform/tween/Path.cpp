/*
 * Turns waypoints into a path that can be read by distance travelled. The constructor walks the
 * segments once and stores sample points with their running distance; lookups then search that
 * table and interpolate, without evaluating the spline again. Equal steps in distance therefore
 * give nearly equal steps in space, however unevenly the waypoints lie. Curve lengths are sums of
 * straight pieces, so a higher Resolution brings them closer to the true length.
 */
#include "platform/tween/Path.h"

#include <algorithm>

namespace Platform::Tween {

using Engine::Vector3;

namespace {

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve. On one axis, 0, 0, 10, 20 at t
// = 0.5 gives 4.375.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

} // namespace

Path::Path(std::vector<Vector3> waypoints, PathOptions options) : _waypoints(std::move(waypoints)), _options(options) {
    if (_options.Resolution < 1) {
        // With no steps a segment would add no samples, not even its end waypoint.
        _options.Resolution = 1;
    }
    if (_options.Mode == PathMode::TopDown2D && !_waypoints.empty()) {
        // The whole path takes the depth of the first waypoint, before any distance is measured.
        const float depth = _waypoints.front().z;
        for (auto& point : _waypoints) {
            point.z = depth;
        }
    }
    if (_waypoints.empty()) {
        return;
    }
    _samples.push_back(Sample{0.f, _waypoints.front()});
    _waypointDistances.push_back(0.f);
    // A straight segment needs only its end point. A curve through 3 waypoints at Resolution 10
    // stores 1 + 2 * 10 = 21 samples.
    const int steps = _options.Type == PathType::Linear ? 1 : _options.Resolution;
    for (std::size_t segment = 0; segment + 1 < _waypoints.size(); ++segment) {
        for (int step = 1; step <= steps; ++step) {
            // The last sample of a segment is its end waypoint itself, so the path passes through it exactly.
            const Vector3 point =
                step == steps ? _waypoints[segment + 1] : SegmentPoint(segment, static_cast<float>(step) / steps);
            _length += Vector3::Distance(_samples.back().point, point);
            _samples.push_back(Sample{_length, point});
        }
        // One entry per waypoint, in the same order, which WaypointDistance relies on.
        _waypointDistances.push_back(_length);
    }
}

Vector3 Path::SegmentPoint(std::size_t segment, float t) const {
    if (_waypoints.empty()) {
        return {};
    }
    if (segment + 1 >= _waypoints.size()) {
        return _waypoints.back();
    }
    const Vector3 p1 = _waypoints[segment];
    const Vector3 p2 = _waypoints[segment + 1];
    if (_options.Type == PathType::Linear) {
        return Vector3::LerpUnclamped(p1, p2, t);
    }
    // The first and last segments lack an outer neighbour, so their own end point stands in for
    // it.
    const Vector3 p0 = segment > 0 ? _waypoints[segment - 1] : p1;
    const Vector3 p3 = segment + 2 < _waypoints.size() ? _waypoints[segment + 2] : p2;
    Vector3 point = CatmullRom(p0, p1, p2, p3, t);
    if (_options.Mode == PathMode::TopDown2D) {
        point.z = p1.z;
    }
    return point;
}

Vector3 Path::PointAtDistance(float distance) const {
    if (_samples.empty()) {
        return {};
    }
    if (distance <= 0.f || _length <= 0.f) {
        return _samples.front().point;
    }
    if (distance >= _length) {
        return _samples.back().point;
    }
    // Finds the first sample beyond `distance`. The checks above leave 0 < distance < _length, so
    // it is neither the first sample nor the end, and `next - 1` exists. With samples at 0, 4 and
    // 10, distance 7 lies between 4 and 10 at t = 0.5.
    const auto next = std::upper_bound(_samples.begin(), _samples.end(), distance,
                                       [](float d, const Sample& s) { return d < s.distance; });
    const auto& b = *next;
    const auto& a = *(next - 1);
    const float span = b.distance - a.distance;
    const float t = span > 0.f ? (distance - a.distance) / span : 0.f;
    return Vector3::LerpUnclamped(a.point, b.point, t);
}

Vector3 Path::PointAt(float fraction) const {
    // A fraction of the length, not of the waypoint count: 0.5 is halfway along the path.
    return PointAtDistance(std::clamp(fraction, 0.f, 1.f) * _length);
}

float Path::WaypointDistance(std::size_t index) const {
    if (_waypointDistances.empty()) {
        return 0.f;
    }
    // An index past the end gives the last waypoint's distance, the full length. The empty check
    // above keeps size() - 1 from wrapping around.
    return _waypointDistances[std::min(index, _waypointDistances.size() - 1)];
}

} // namespace Platform::Tween
