// Progress timer geometry: a sub-rectangle (bar) or a clipped fan (radial) of the sprite's quad.
#include "engine/nodes/progress_timer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/create_helpers.h"
#include "engine/math/math_util.h"
#include "engine/render/renderer.h"

namespace engine {

// Shows a part of a sprite by cutting up the quad that the sprite computes for the timer's own
// transform. The sprite is held as a source of texture, blending and effect and is not added as a
// child. The setters clamp their input, so `draw` can rely on a percentage in 0..100 and a
// midpoint inside the unit square. `draw` tints the quad, then emits either the rectangle from
// `getBarBounds` or a triangle fan around the midpoint, both worked out in 0..1 coordinates with
// (0, 0) at the bottom left.
ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite || !Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied once, so a sprite resized later must be set again. A null sprite leaves
    // the old size in place, and `draw` then shows nothing.
    if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = clampf(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& m) { midpoint_ = Vec2(clampf(m.x, 0, 1), clampf(m.y, 0, 1)); }

void ProgressTimer::setBarChangeRate(const Vec2& r) { barChangeRate_ = Vec2(clampf(r.x, 0, 1), clampf(r.y, 0, 1)); }

void ProgressTimer::getBarBounds(Vec2& min, Vec2& max) const {
    const float alpha = percentage_ / 100.0f;
    // An axis with rate 0 stays at half-length 0.5, its full extent. With rate (1, 0) at 40 % the
    // half is (0.2, 0.5).
    Vec2 half(((1.0f - barChangeRate_.x) + alpha * barChangeRate_.x) * 0.5f,
              ((1.0f - barChangeRate_.y) + alpha * barChangeRate_.y) * 0.5f);
    min = midpoint_ - half;
    max = midpoint_ + half;
    // Slide the shown part back inside the sprite, so a bar from an edge grows away from it.
    if (min.x < 0) { max.x -= min.x; min.x = 0; }
    // Each line moves the opposite edge before overwriting the one it measures from. A midpoint at
    // x = 0 with half 0.2 gives -0.2..0.2, which becomes 0..0.4. As the length is at most 1,
    // sliding off one edge cannot push past the other.
    if (max.x > 1) { min.x -= max.x - 1; max.x = 1; }
    if (min.y < 0) { max.y -= min.y; min.y = 0; }
    if (max.y > 1) { min.y -= max.y - 1; max.y = 1; }
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0) return;
    const Rect& rect = sprite_->getTextureRect();
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    TexturedVertex quad[4];
    sprite_->computeQuad(nodeToWorld, quad);
    // The timer's own colour and opacity tint on top of the sprite's.
    const Color3B& c = getDisplayedColor();
    // The products are computed as int, so they do not overflow a byte: 200 * 128 / 255 gives 100.
    for (TexturedVertex& v : quad) {
        v.color.r = static_cast<uint8_t>(v.color.r * c.r / 255);
        v.color.g = static_cast<uint8_t>(v.color.g * c.g / 255);
        v.color.b = static_cast<uint8_t>(v.color.b * c.b / 255);
        v.color.a = static_cast<uint8_t>(v.color.a * getDisplayedOpacity() / 255);
    }
    // A point (s, t) in 0..1 of the quad, position and texture coordinates interpolated.
    auto at = [&](Vec2 st) {
        // Bilinear: along the bottom and top edges by s, then between them by t. It relies on the
        // quad's order of bottom-left, bottom-right, top-left, top-right.
        auto lerp2 = [&](const Vec2& bl, const Vec2& br, const Vec2& tl, const Vec2& tr) {
            Vec2 bottom = bl.lerp(br, st.x), top = tl.lerp(tr, st.x);
            return bottom.lerp(top, st.y);
        };
        return TexturedVertex{lerp2(quad[0].position, quad[1].position, quad[2].position, quad[3].position),
                              quad[0].color,
                              lerp2(quad[0].texCoords, quad[1].texCoords, quad[2].texCoords, quad[3].texCoords)};
    };
    const TextureEffect effect = sprite_->getTextureEffect();
    if (type_ == Type::BAR) {
        Vec2 min, max;
        getBarBounds(min, max);
        TexturedVertex q[4] = {at(min), at({max.x, min.y}), at({min.x, max.y}), at(max)};
        renderer.addQuad(sprite_->getTexture(), sprite_->getBlendFunc(), q, effect);
        return;
    }
    // Radial: angles measured clockwise from straight up around the midpoint.
    const float sweep = percentage_ / 100.0f * 2.0f * kPi;
    // x and y are swapped in `atan2` so that 0 points up and angles grow clockwise: a point
    // straight to the right gives a quarter turn. Negative results wrap into 0 to 2 pi, to be
    // comparable with `sweep`.
    auto angleOf = [&](Vec2 p) {
        float a = std::atan2(p.x - midpoint_.x, p.y - midpoint_.y);
        if (reverse_) a = -a;
        return a < 0 ? a + 2.0f * kPi : a;
    };
    // Follows a ray from the midpoint to the first side of the unit square it meets, hence the
    // smallest t. Near-zero components are skipped to avoid dividing by them. From the centre, an
    // eighth of a turn gives t = 0.5 / 0.707 and lands on (1, 1), whatever the sprite's aspect
    // ratio.
    auto boundaryAt = [&](float a) {
        Vec2 dir(std::sin(reverse_ ? -a : a), std::cos(a));
        float t = 1e9f;
        if (dir.x > 1e-6f) t = std::min(t, (1 - midpoint_.x) / dir.x);
        if (dir.x < -1e-6f) t = std::min(t, -midpoint_.x / dir.x);
        if (dir.y > 1e-6f) t = std::min(t, (1 - midpoint_.y) / dir.y);
        if (dir.y < -1e-6f) t = std::min(t, -midpoint_.y / dir.y);
        if (t > 1e8f) t = 0;
        return midpoint_ + dir * t;
    };
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        float a = angleOf(c);
        // Strict comparisons leave out a corner lying exactly on the start or end ray, which
        // `boundaryAt` already supplies.
        if (a > 0 && a < sweep) corners.emplace_back(a, c);
    }
    // The loop above visits corners in no angular order; unsorted, the fan's triangles would
    // overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Vec2> rim;
    rim.push_back(boundaryAt(0));
    for (const auto& corner : corners) rim.push_back(corner.second);
    rim.push_back(boundaryAt(sweep));
    std::vector<TexturedVertex> triangles;
    const TexturedVertex centre = at(midpoint_);
    // Each neighbouring pair of rim points makes one triangle. At 25 % from the centre the rim is
    // (0.5, 1), (1, 1), (1, 0.5), giving two triangles.
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        triangles.push_back(centre);
        triangles.push_back(at(rim[i]));
        triangles.push_back(at(rim[i + 1]));
    }
    renderer.addTriangles(sprite_->getTexture(), sprite_->getBlendFunc(), triangles.data(), triangles.size(), effect);
}

}  // namespace engine
