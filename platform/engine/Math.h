/*
 * Supplies the value types for 2D work with a depth axis: scalar helpers, vectors, colours,
 * rectangles and an affine transform. The scalar helpers come first because the types build on
 * them, interpolating component by component and sharing one tolerance. Equality of vectors,
 * colours and rectangles is approximate, so it is not transitive and does not suit hashing or
 * ordering. Operations work on plain values and hold no shared state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <iosfwd>

namespace Platform::Engine {

namespace Mathf {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.f;
inline constexpr float Rad2Deg = 180.f / Pi;
// Tolerance of the approximate comparisons below and of the vector equality operators.
inline constexpr float Epsilon = 1e-5f;

// Expects min <= max. A NaN value fails both comparisons and comes back unchanged.
constexpr float Clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}
// Extrapolates when t is outside [0, 1]. At t = 1 rounding can leave the result slightly off b.
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    // The equality test keeps the division from seeing a zero range. A descending range works too:
    // a = 10, b = 0, value = 2.5 gives -7.5 / -10 = 0.75.
    return a == b ? 0.f : Clamp01((value - a) / (b - a));
}
inline bool Approximately(float a, float b, float tolerance = Epsilon) {
    return std::fabs(a - b) <= tolerance;
}
// Returns target itself once it is within reach, so repeated steps end exactly there instead of
// oscillating: from 0 to 10 by 3 the values are 3, 6, 9, 10.
inline float MoveTowards(float current, float target, float maxDelta) {
    return std::fabs(target - current) <= maxDelta ? target : current + std::copysign(maxDelta, target - current);
}
// The angle in (-180, 180] degrees.
inline float NormalizeAngle(float degrees) {
    // fmod keeps the sign of its input and leaves a value strictly between -360 and 360, so one
    // correction is enough: 270 becomes -90, -190 becomes 170, and -180 becomes 180.
    float a = std::fmod(degrees, 360.f);
    if (a <= -180.f) {
        a += 360.f;
    } else if (a > 180.f) {
        a -= 360.f;
    }
    return a;
}

} // namespace Mathf

struct Vector2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0.f, 0.f}; }
    static constexpr Vector2 One() { return {1.f, 1.f}; }
    static constexpr Vector2 Half() { return {0.5f, 0.5f}; }
    static constexpr Vector2 Up() { return {0.f, 1.f}; }
    static constexpr Vector2 Down() { return {0.f, -1.f}; }
    static constexpr Vector2 Left() { return {-1.f, 0.f}; }
    static constexpr Vector2 Right() { return {1.f, 0.f}; }

    // Enough for comparing lengths, and it saves the square root.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // Vectors no longer than Epsilon give Zero, so the result is not always of unit length;
        // callers that need a direction must handle that case.
        return m > Mathf::Epsilon ? Vector2{x / m, y / m} : Zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
    // Component-wise product; operator* is defined only for a vector and a number.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t)};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
        const Vector2 d{target.x - current.x, target.y - current.y};
        const float m = d.Magnitude();
        // The zero test matters for a negative maxDistance, which the first test does not catch:
        // without it, equal points would divide by zero.
        return m <= maxDistance || m == 0.f
                   ? target
                   : Vector2{current.x + d.x / m * maxDistance, current.y + d.y / m * maxDistance};
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(Vector2 a, float s) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator*(float s, Vector2 a) {
    return {a.x * s, a.y * s};
}
constexpr Vector2 operator/(Vector2 a, float s) {
    return {a.x / s, a.y / s};
}
// Approximate, like gameplay code expects after a few float operations.
inline bool operator==(Vector2 a, Vector2 b) {
    // Compares squared lengths to avoid the root, so the points must be less than 1e-5 apart. Near
    // 1000 neighbouring floats already differ by about 6e-5, so there the comparison is in effect
    // exact.
    return (a - b).SqrMagnitude() < Mathf::Epsilon * Mathf::Epsilon;
}
inline bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

struct Vector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Explicit so that mixed 2D/3D arithmetic never picks an overload silently.
    constexpr explicit Vector3(Vector2 v, float z_ = 0.f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 Zero() { return {0.f, 0.f, 0.f}; }
    static constexpr Vector3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vector3 Up() { return {0.f, 1.f, 0.f}; }
    static constexpr Vector3 Down() { return {0.f, -1.f, 0.f}; }
    static constexpr Vector3 Left() { return {-1.f, 0.f, 0.f}; }
    static constexpr Vector3 Right() { return {1.f, 0.f, 0.f}; }
    static constexpr Vector3 Forward() { return {0.f, 0.f, 1.f}; }
    static constexpr Vector3 Back() { return {0.f, 0.f, -1.f}; }

    // Drops z; the explicit constructor above goes the other way and takes z as an argument, 0 by
    // default.
    constexpr Vector2 XY() const { return {x, y}; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        const float m = Magnitude();
        // Same rule as Vector2: a length up to Epsilon gives Zero.
        return m > Mathf::Epsilon ? Vector3{x / m, y / m, z / m} : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Right x Up is Forward, Up x Right is Back.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t),
                Mathf::LerpUnclamped(a.z, b.z, t)};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
        const Vector3 d{target.x - current.x, target.y - current.y, target.z - current.z};
        const float m = d.Magnitude();
        if (m <= maxDistance || m == 0.f) {
            return target;
        }
        // One factor for the three axes keeps the step on the straight line: from the origin
        // towards (0, 3, 4) by 2.5, m is 5 and k is 0.5, giving (0, 1.5, 2).
        const float k = maxDistance / m;
        return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator*(Vector3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator*(float s, Vector3 a) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vector3 operator/(Vector3 a, float s) {
    return {a.x / s, a.y / s, a.z / s};
}
inline bool operator==(Vector3 a, Vector3 b) {
    // z counts as well, so points that coincide on screen but differ in depth are unequal.
    return (a - b).SqrMagnitude() < Mathf::Epsilon * Mathf::Epsilon;
}
inline bool operator!=(Vector3 a, Vector3 b) {
    return !(a == b);
}

// RGBA, each channel 0..1.
struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    // Opaque by default, so Color() equals Black() and not Clear().
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0..255 channels, as art tools give them.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by 255 maps 255 to exactly 1. Values are not clamped. 128 becomes about 0.502,
        // so FromBytes(128, 128, 128) does not equal Gray(), which is 0.5.
        return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f, static_cast<float>(b) / 255.f,
                static_cast<float>(a) / 255.f};
    }

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color Blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color Yellow() { return {1.f, 0.92f, 0.016f, 1.f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {Mathf::LerpUnclamped(x.r, y.r, t), Mathf::LerpUnclamped(x.g, y.g, t), Mathf::LerpUnclamped(x.b, y.b, t),
                Mathf::LerpUnclamped(x.a, y.a, t)};
    }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
};

// Alpha is added too and nothing is clamped: two opaque colours sum to an alpha of 2.
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel-wise tint, as a tinted sprite is drawn.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha along with the colour, so c * 0.5f also halves the opacity. WithAlpha changes the
// opacity alone.
constexpr Color operator*(Color x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
inline bool operator==(Color x, Color y) {
    // Each channel is tested by itself and a difference equal to the tolerance still passes,
    // unlike the vector operators, which compare the total distance.
    return Mathf::Approximately(x.r, y.r) && Mathf::Approximately(x.g, y.g) && Mathf::Approximately(x.b, y.b) &&
           Mathf::Approximately(x.a, y.a);
}
inline bool operator!=(Color x, Color y) {
    return !(x == y);
}

// An axis-aligned rectangle: position is the minimum corner (bottom-left, y up).
struct Rect {
    float x = 0.f;
    float y = 0.f;
    // Width and height may be negative; they are stored as given, and the edge accessors below put
    // the edges in order.
    float width = 0.f;
    float height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        // Swapped limits are not reordered here but give a negative size.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // Takes the smaller end whatever the sign of the width: x = 5 and width = -2 give XMin 3 and
    // XMax 5.
    constexpr float XMin() const { return std::min(x, x + width); }
    constexpr float XMax() const { return std::max(x, x + width); }
    constexpr float YMin() const { return std::min(y, y + height); }
    constexpr float YMax() const { return std::max(y, y + height); }
    // The stored corner, which differs from Min() when a size is negative.
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    // Needs no ordering, since half a negative size still leads to the middle: x = 5 and width =
    // -2 give 4.
    constexpr Vector2 Center() const { return {x + width / 2.f, y + height / 2.f}; }

    // Edges at the minimum are inside, edges at the maximum are not, so tiled rectangles never share a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    // Strict comparisons, so rectangles that only share an edge do not overlap. A rectangle of
    // zero size lying strictly inside another does count, although it contains no point itself.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    // Normalised coordinates (0..1 inside) of a point.
    constexpr Vector2 PointToNormalized(Vector2 p) const {
        // InverseLerp clamps, so a point outside reports the nearest edge, and an axis of zero
        // size reports 0.
        return {Mathf::InverseLerp(XMin(), XMax(), p.x), Mathf::InverseLerp(YMin(), YMax(), p.y)};
    }
    // Does not clamp, so it undoes PointToNormalized only for points within the rectangle. With x
    // = 10 and width = 20, n.x = 1.5 gives 40, beyond the right edge.
    constexpr Vector2 NormalizedToPoint(Vector2 n) const {
        return {Mathf::LerpUnclamped(XMin(), XMax(), n.x), Mathf::LerpUnclamped(YMin(), YMax(), n.y)};
    }
};

inline bool operator==(const Rect& a, const Rect& b) {
    // Compares the stored fields, so the same area written once with a positive and once with a
    // negative width is unequal.
    return Mathf::Approximately(a.x, b.x) && Mathf::Approximately(a.y, b.y) && Mathf::Approximately(a.width, b.width) &&
           Mathf::Approximately(a.height, b.height);
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

// A 2D affine map (rotation about Z, scale, shear from nested non-uniform scales) with an independent
// affine z: x' = m00 x + m01 y + tx, y' = m10 x + m11 y + ty, z' = zScale z + tz.
struct Matrix2D {
    // The defaults form the identity map, which Identity() relies on.
    float m00 = 1.f, m01 = 0.f, m10 = 0.f, m11 = 1.f;
    float tx = 0.f, ty = 0.f;
    float zScale = 1.f, tz = 0.f;

    static constexpr Matrix2D Identity() { return {}; }
    // Translation * rotation (degrees about Z) * scale.
    static Matrix2D TRS(Vector3 position, float degrees, Vector3 scale) {
        const float rad = degrees * Mathf::Deg2Rad;
        const float c = std::cos(rad);
        const float s = std::sin(rad);
        Matrix2D m;
        // Each column carries the scale of its own input axis, so scaling happens before rotation.
        // With position (5, 0, 0), 90 degrees and scale (2, 1, 1), the point (1, 0, 0) is
        // stretched to 2, turned onto y and moved to about (5, 2, 0).
        m.m00 = c * scale.x;
        m.m01 = -s * scale.y;
        m.m10 = s * scale.x;
        m.m11 = c * scale.y;
        m.tx = position.x;
        m.ty = position.y;
        m.zScale = scale.z;
        m.tz = position.z;
        return m;
    }

    Vector3 MultiplyPoint(Vector3 p) const {
        return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty, zScale * p.z + tz};
    }
    // Leaves out the translation, so directions and offsets turn and scale but do not shift.
    Vector3 MultiplyVector(Vector3 v) const { return {m00 * v.x + m01 * v.y, m10 * v.x + m11 * v.y, zScale * v.z}; }

    // The inverse map; a collapsed axis (zero scale) maps to zero on that axis instead of dividing by zero.
    Matrix2D Inverse() const {
        Matrix2D r;
        // x and y share this determinant, so a zero scale on either one sends both to zero in the
        // inverse; z is tested separately. Small scales reach the limit too: 1e-6 on both axes
        // gives a determinant of about 1e-12.
        const float det = m00 * m11 - m01 * m10;
        if (std::fabs(det) > 1e-12f) {
            r.m00 = m11 / det;
            r.m01 = -m01 / det;
            r.m10 = -m10 / det;
            r.m11 = m00 / det;
        } else {
            // Needed because r starts as the identity, which would otherwise remain in place.
            r.m00 = r.m01 = r.m10 = r.m11 = 0.f;
        }
        // Uses the inverted 2x2 part, so it must come after it. For scale 2 and tx = 6, m00
        // becomes 0.5 and tx becomes -3: x = 1 maps to 8, and 8 * 0.5 - 3 is 1 again.
        r.tx = -(r.m00 * tx + r.m01 * ty);
        r.ty = -(r.m10 * tx + r.m11 * ty);
        r.zScale = std::fabs(zScale) > 1e-12f ? 1.f / zScale : 0.f;
        r.tz = -r.zScale * tz;
        return r;
    }
};

// The product applies b first and then a, so a parent's matrix goes on the left of its child's.
// The order matters as soon as rotation, scale and translation mix.
inline Matrix2D operator*(const Matrix2D& a, const Matrix2D& b) {
    Matrix2D r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11;
    // b's offset passes through a's linear part before a's own is added: with a scaling by 2 and
    // moving by 1, an offset of 3 in b becomes 7.
    r.tx = a.m00 * b.tx + a.m01 * b.ty + a.tx;
    r.ty = a.m10 * b.tx + a.m11 * b.ty + a.ty;
    r.zScale = a.zScale * b.zScale;
    r.tz = a.zScale * b.tz + a.tz;
    return r;
}

// Readable values in test failures and logs.
std::ostream& operator<<(std::ostream& out, const Vector2& v);
std::ostream& operator<<(std::ostream& out, const Vector3& v);
std::ostream& operator<<(std::ostream& out, const Color& c);
std::ostream& operator<<(std::ostream& out, const Rect& r);

} // namespace Platform::Engine
