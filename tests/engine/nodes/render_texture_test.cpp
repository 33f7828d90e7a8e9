// Off-screen pictures and custom-draw nodes: a node rendered once into a texture shows the same
// pixels as a sprite, with straight alpha kept.
#include <gtest/gtest.h>

#include "engine/base/autorelease_pool.h"
#include "engine/nodes/draw_node.h"
#include "engine/nodes/render_texture.h"
#include "engine/render/display_scale.h"
#include "engine/render/renderer.h"
#include "engine/render/software_render_backend.h"

using namespace engine;

namespace {

bool near(Pixel a, Pixel b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override { setContentScaleFactor(2.0f); }
    void TearDown() override { setContentScaleFactor(1.0f); }
    AutoreleasePool pool_;
};

}  // namespace

TEST_F(RenderTextureTest, RendersANodeOnceAndShowsItAsASprite) {
    RefPtr<DrawNode> shapes = DrawNode::create();
    shapes->drawSolidRect({0, 0}, {10, 20}, Color4F(1, 0, 0, 1));              // opaque red, left half
    shapes->drawSolidRect({10, 0}, {20, 20}, Color4F(0, 0, 1, 0.5f));          // half-transparent blue
    shapes->drawTriangle({0, 30}, {20, 30}, {10, 40}, Color4F(0, 1, 0, 1));     // above the rectangles
    RefPtr<RenderTexture> rt = RenderTexture::create(20, 40);
    ASSERT_TRUE(rt);
    rt->renderNode(shapes);
    const Image& img = rt->getImage();
    ASSERT_EQ(img.getWidth(), 40);
    ASSERT_EQ(img.getHeight(), 80);
    // Row 0 is the top: the triangle's tip region, then the rectangles at the bottom.
    EXPECT_TRUE(near(img.getPixel(10, 70), {255, 0, 0, 255}));
    EXPECT_TRUE(near(img.getPixel(30, 70), {0, 0, 255, 128})) << "straight alpha, not darkened by the clear";
    EXPECT_TRUE(near(img.getPixel(20, 15), {0, 255, 0, 255}));
    EXPECT_EQ(img.getPixel(2, 2).a, 0) << "cleared to transparent";

    // Shown as a sprite on a white surface: the blue half blends over white.
    Sprite* sprite = rt->getSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 40));
    SoftwareRenderBackend screen(40, 80);
    screen.setDesignMapping(20, 40, 2.0f);
    Renderer renderer(&screen);
    renderer.setClearColor(Color4F(1, 1, 1, 1));
    renderer.beginFrame();
    rt->visit(renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    Image shown = screen.readPixels();
    EXPECT_TRUE(near(shown.getPixel(10, 70), {255, 0, 0, 255}));
    EXPECT_TRUE(near(shown.getPixel(30, 70), {127, 127, 255, 255}, 6));
    EXPECT_TRUE(near(shown.getPixel(2, 2), {255, 255, 255, 255}));

    // Drawing again replaces the picture.
    shapes->clear();
    rt->renderNode(shapes, 0, 0, 0, 1);
    EXPECT_TRUE(near(rt->getImage().getPixel(10, 70), {0, 0, 0, 255}));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, DrawNodeTintsWithItsColourAndOpacity) {
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawSolidCircle({10, 10}, 8, 32, Color4F(1, 1, 1, 1));
    node->drawSegment({0, 30}, {20, 30}, 2, Color4F(1, 1, 1, 1));
    EXPECT_GT(node->getTriangleCount(), 32u);
    node->setColor(Color3B(0, 255, 0));
    node->setOpacity(255);
    RefPtr<RenderTexture> rt = RenderTexture::create(20, 40);
    rt->renderNode(node, 0, 0, 0, 1);
    EXPECT_TRUE(near(rt->getImage().getPixel(20, 60), {0, 255, 0, 255})) << "circle centre";
    EXPECT_TRUE(near(rt->getImage().getPixel(20, 20), {0, 255, 0, 255})) << "segment";
    EXPECT_TRUE(near(rt->getImage().getPixel(20, 40), {0, 0, 0, 255})) << "between them";
}
