// Textured polygon: triangulation, cutting into repetitions, texture coordinates.
#include "engine/ext/textured_polygon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/create_helpers.h"
#include "engine/ext/polygon_triangulator.h"
#include "engine/render/display_scale.h"

namespace engine {

namespace {
// Turns an outline into textured triangles in the draw node's vertex list. Setting points
// triangulates them and stores the corners; rebuilding derives the vertices from that store, so a
// new texture reuses the triangulation. A texture with power-of-two sides is cut into tiles first,
// while others get clamped coordinates.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
}  // namespace

TexturedPolygon* TexturedPolygon::create(Texture2D* texture, const std::vector<Vec2>& points, bool rebase) {
    return createAutoreleased<TexturedPolygon>(&TexturedPolygon::initWithTexture, texture, points, rebase);
}

bool TexturedPolygon::initWithTexture(Texture2D* texture, const std::vector<Vec2>& points, bool rebase) {
    if (!texture || !DrawNode::init()) return false;
    texture_ = texture;
    // Premultiplied pixels already carry alpha in their colour; multiplying by it again would
    // darken translucent parts.
    blend_ = texture->hasPremultipliedAlpha() ? BlendFunc::alphaPremultiplied() : BlendFunc::alphaNonPremultiplied();
    if (isRepeating()) {
        TexParams params = texture->getTexParameters();
        params.linearFilter = true;
        params.repeatS = params.repeatT = true;
        texture->setTexParameters(params);
    }
    // Comes after the texture is stored, because it ends in rebuild(), which produces no vertices
    // without one.
    setPoints(points, rebase);
    return true;
}

bool TexturedPolygon::isRepeating() const {
    return texture_ && isPowerOfTwo(texture_->getPixelsWide()) && isPowerOfTwo(texture_->getPixelsHigh());
}

void TexturedPolygon::setTexture(Texture2D* texture) {
    if (!texture) return;
    texture_ = texture;
    rebuild();
}

void TexturedPolygon::setPoints(const std::vector<Vec2>& points, bool rebase) {
    triangles_ = PolygonTriangulator::triangulate(points);
    if (rebase && !triangles_.empty()) {
        Vec2 lo = triangles_[0], hi = triangles_[0];
        for (const Vec2& p : triangles_) {
            lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi = Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
        // Corners spanning (10, 20) to (50, 80) move to (0, 0) to (40, 60), and the content size
        // becomes 40 by 60. The texture stays anchored at the node's origin, so the shift also
        // changes which part of it shows.
        for (Vec2& p : triangles_) p -= lo;
        setContentSize(Size(hi.x - lo.x, hi.y - lo.y));
    }
    rebuild();
}

Vec2 TexturedPolygon::textureCoordinatesAt(const Vec2& point) const {
    if (!texture_) return Vec2::ZERO;
    const float s = getContentScaleFactor();
    // With scale 2 and a 64 by 64 texture, the point (16, 8) gives u = 32 / 64 = 0.5 and v = 1 -
    // 16 / 64 = 0.75.
    return Vec2(point.x * s / static_cast<float>(texture_->getPixelsWide()),
                1.0f - point.y * s / static_cast<float>(texture_->getPixelsHigh()));
}

void TexturedPolygon::rebuild() {
    clear();
    if (!texture_ || triangles_.empty()) return;
    const Color4B white = Color4B::WHITE;
    if (!isRepeating()) {
        for (const Vec2& p : triangles_) {
            Vec2 uv = textureCoordinatesAt(p);
            vertices_.push_back({p, white, {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)}});
        }
        return;
    }
    const float s = getContentScaleFactor();
    // One tile is the distance over which u grows by 1: 64 pixels at scale 2 cover 32 units.
    const float tileW = static_cast<float>(texture_->getPixelsWide()) / s;
    const float tileH = static_cast<float>(texture_->getPixelsHigh()) / s;
    // Keep coordinates half a texel inside the picture: on a cut line both neighbours then sample
    // the texel that the wrapping texture would, not the opposite edge's.
    const float insetU = 0.5f / static_cast<float>(texture_->getPixelsWide());
    const float insetV = 0.5f / static_cast<float>(texture_->getPixelsHigh());
    for (const auto& piece : PolygonTriangulator::cutIntoTiles(triangles_, tileW, tileH)) {
        for (const Vec2& p : piece.triangles) {
            // Within repetition (column, row) the unwrapped coordinates lie in [column, column + 1]
            // across and [-row, 1 - row] down; shift them into 0..1.
            Vec2 uv = textureCoordinatesAt(p);
            // With 32-unit tiles, the point (40, 40) has unwrapped coordinates (1.25, -0.25); in
            // column 1, row 1 they become (0.25, 0.75).
            uv.x -= static_cast<float>(piece.column);
            uv.y += static_cast<float>(piece.row);
            vertices_.push_back({p, white, {std::clamp(uv.x, insetU, 1.0f - insetU), std::clamp(uv.y, insetV, 1.0f - insetV)}});
        }
    }
}

}  // namespace engine
