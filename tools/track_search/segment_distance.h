// The distance from a point to a segment, as the course tools measure room in the plane.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/vec2.h"

namespace track_search {

inline float segmentDistance(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b) {
    const engine::Vec2 d = b - a;
    const float lengthSq = d.x * d.x + d.y * d.y;
    float t = lengthSq > 0.0f ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / lengthSq : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const engine::Vec2 q(a.x + d.x * t - p.x, a.y + d.y * t - p.y);
    return std::sqrt(q.x * q.x + q.y * q.y);
}

}  // namespace track_search
