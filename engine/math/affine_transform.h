// 2D affine transform (3x2 matrix, single precision): x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "engine/math/rect.h"
#include "engine/math/size.h"
#include "engine/math/vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    // Transforms a point.
    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Transforms a direction (no translation).
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Axis-aligned bounding box of the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    // The transform that applies `this` first and then `outer` (outer * this).
    AffineTransform concat(const AffineTransform& outer) const;
    // The inverse; the identity when the matrix is singular.
    AffineTransform invert() const;
    // This transform preceded by a translation (translate first, then this).
    AffineTransform translate(float x, float y) const;
    // This transform preceded by a scale.
    AffineTransform scale(float sx, float sy) const;
    // This transform preceded by a counter-clockwise rotation in radians.
    AffineTransform rotate(float radians) const;
    // True when every coefficient is within `epsilon` of `o`'s.
    bool fuzzyEquals(const AffineTransform& o, float epsilon) const;
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
