// DrawNode: the base for nodes that issue their own triangles. It keeps a list of triangles in node
// space (colour, optional texture coordinates) and queues them with the node's transform each
// frame; the shape helpers add coloured geometry, subclasses fill the list with their own.
#pragma once

#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/core/node.h"
#include "engine/render/blend_func.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture2d.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();
    DrawNode() = default;

    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A convex polygon, filled as a fan.
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Triangles given corner by corner (three vertices each), in node space.
    void addTriangles(const std::vector<TexturedVertex>& vertices);
    void clear() { vertices_.clear(); }

    const std::vector<TexturedVertex>& getVertices() const { return vertices_; }
    size_t getTriangleCount() const { return vertices_.size() / 3; }

    // With a texture the triangles are drawn textured (colour multiplies), otherwise colour only.
    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    std::vector<TexturedVertex> vertices_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();

private:
    std::vector<TexturedVertex> scratch_;
};

}  // namespace engine
