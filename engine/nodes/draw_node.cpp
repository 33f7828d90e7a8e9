// Custom-draw geometry.
#include "engine/nodes/draw_node.h"

#include <cmath>

#include "engine/core/create_helpers.h"
#include "engine/math/math_util.h"
#include "engine/render/renderer.h"

namespace engine {

// Collects coloured triangles in the node's own coordinates and submits them in one call at draw
// time. The shape methods all reduce to drawTriangle, while addTriangles appends ready-made
// vertices. draw works on copies in scratch_, so the stored geometry can be drawn again under
// another transform or tint.
DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(&DrawNode::init); }

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    Color4B c4(color);
    vertices_.push_back({a, c4, {0, 0}});
    vertices_.push_back({b, c4, {0, 0}});
    vertices_.push_back({c, c4, {0, 0}});
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    // Both arguments are corner points, not a corner and a size: (10, 10) and (30, 20) give a 20
    // by 10 rectangle.
    drawSolidPoly({o, {d.x, o.y}, d, {o.x, d.y}}, color);
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
    // Fans out from the first point, which suits convex outlines: five points give three
    // triangles, fewer than three give none. Writing i + 1 < size() avoids unsigned wrap-around on
    // an empty list.
    for (size_t i = 1; i + 1 < points.size(); ++i) drawTriangle(points[0], points[i], points[i + 1], color);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    drawSolidCircle(centre, radius, 24, color);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    for (unsigned i = 0; i < segments; ++i) {
        // Angles come from the index rather than a running sum, so rounding does not build up; 24
        // segments give 15-degree slices.
        float a0 = 2.0f * kPi * i / segments, a1 = 2.0f * kPi * (i + 1) / segments;
        drawTriangle(centre, centre + Vec2(std::cos(a0), std::sin(a0)) * radius,
                     centre + Vec2(std::cos(a1), std::sin(a1)) * radius, color);
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 along = (to - from).getNormalized();
    // Perpendicular half-width: from (0, 0) to (10, 0) with radius 2, n is (0, 2). Equal ends give
    // a zero n, leaving only the dots visible.
    Vec2 n = Vec2(-along.y, along.x) * radius;
    drawSolidPoly({from - n, to - n, to + n, from + n}, color);
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::addTriangles(const std::vector<TexturedVertex>& vertices) {
    // Drops an incomplete last triangle, so 8 vertices append 6 and later triangles stay aligned.
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end() - static_cast<std::ptrdiff_t>(vertices.size() % 3));
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (vertices_.empty()) return;
    scratch_.resize(vertices_.size());
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // White at full opacity would leave the channels unchanged, so the multiplications are
    // skipped.
    const bool plain = tint == Color3B::WHITE && opacity == 255;
    for (size_t i = 0; i < vertices_.size(); ++i) {
        TexturedVertex v = vertices_[i];
        v.position = nodeToWorld.apply(v.position);
        if (!plain) {
            // The product is computed as int, so it cannot overflow a byte, and division
            // truncates: 200 * 128 / 255 gives 100.
            v.color.r = static_cast<uint8_t>(v.color.r * tint.r / 255);
            v.color.g = static_cast<uint8_t>(v.color.g * tint.g / 255);
            v.color.b = static_cast<uint8_t>(v.color.b * tint.b / 255);
            v.color.a = static_cast<uint8_t>(v.color.a * opacity / 255);
        }
        scratch_[i] = v;
    }
    renderer.addTriangles(texture_.get(), blend_, scratch_.data(), scratch_.size());
}

}  // namespace engine
