// TexturedPolygon: a polygon filled with a texture that repeats across the world, anchored at the
// node-space origin (u = x * s / texture width, v = 1 - y * s / texture height, s the content scale).
// The outline is triangulated once when set. Because our backends cannot wrap texture coordinates,
// the triangles of a power-of-two texture are also cut, once, into pieces that each lie within one
// repetition; other textures are not repeated (coordinates clamp at the edge).
#pragma once

#include <vector>

#include "engine/nodes/draw_node.h"

namespace engine {

class TexturedPolygon : public DrawNode {
public:
    // With `rebase`, the points are shifted by their bounding box's minimum corner and the content
    // size becomes the box's size. nullptr without a texture.
    static TexturedPolygon* create(Texture2D* texture, const std::vector<Vec2>& points, bool rebase = false);
    TexturedPolygon() = default;
    bool initWithTexture(Texture2D* texture, const std::vector<Vec2>& points, bool rebase);

    void setPoints(const std::vector<Vec2>& points, bool rebase = false);
    // Triangle corners after triangulation (three per triangle, before cutting).
    const std::vector<Vec2>& getTriangles() const { return triangles_; }
    // The repetition-relative coordinates of the texture at a node-space point, unwrapped.
    Vec2 textureCoordinatesAt(const Vec2& point) const;
    // Whether the texture tiles (both sides powers of two).
    bool isRepeating() const;

    void setTexture(Texture2D* texture);

private:
    void rebuild();

    std::vector<Vec2> triangles_;
};

}  // namespace engine
