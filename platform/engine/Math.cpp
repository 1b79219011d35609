/*
 * Writes the math types to a stream as one-line text, for example Vector2(1, 2.5) as "(1, 2.5)";
 * the numbers follow whatever precision and format the stream has set.
 */
#include "platform/engine/Math.h"

#include <ostream>

namespace Platform::Engine {

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

} // namespace Platform::Engine
