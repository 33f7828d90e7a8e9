// 2D affine transform operations.
#include "engine/math/affine_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Implements bounding boxes, composition, inversion and comparison for 2D transforms. applyToRect
// maps all four corners, since after a rotation or negative scale any of them may be the extreme
// one. translate, scale and rotate act on a point before the existing transform, while concat
// applies its argument afterwards.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p1 = apply({r.getMinX(), r.getMinY()});
    Vec2 p2 = apply({r.getMaxX(), r.getMinY()});
    Vec2 p3 = apply({r.getMinX(), r.getMaxY()});
    Vec2 p4 = apply({r.getMaxX(), r.getMaxY()});
    float minX = std::min({p1.x, p2.x, p3.x, p4.x}), maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y}), maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: a scale by 2 concatenated with a translation of 10 maps x = 3 to 16; the reverse
// order gives 26.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
            c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A zero, infinite or NaN determinant yields the identity, which a caller cannot tell from a
    // genuine identity inverse.
    if (det == 0.0f || !std::isfinite(det)) return IDENTITY;
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// The offset passes through the linear part: with a = 2 and b = 0, translate(5, 0) adds 10 to tx.
AffineTransform AffineTransform::translate(float x, float y) const {
    return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y};
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

AffineTransform AffineTransform::rotate(float radians) const {
    float s = std::sin(radians), co = std::cos(radians);
    return {a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty};
}

bool AffineTransform::fuzzyEquals(const AffineTransform& o, float e) const {
    return std::fabs(a - o.a) <= e && std::fabs(b - o.b) <= e && std::fabs(c - o.c) <= e &&
           std::fabs(d - o.d) <= e && std::fabs(tx - o.tx) <= e && std::fabs(ty - o.ty) <= e;
}

}  // namespace engine
