// The textured floor polygon: triangulation once, texture anchored at the world origin, and the
// cut into single repetitions that backends without wrapping need.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/autorelease_pool.h"
#include "engine/ext/textured_polygon.h"
#include "engine/render/display_scale.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// Builds textured polygons from outlines and checks the vertices they prepare and the draws they
// cause. create() turns the outline into a flat triangle list; with a repeating texture the
// triangles are also cut at the repetitions, and getVertices() returns the pieces with coordinates
// between 0 and 1. The content scale is global state that sets how many points one repetition
// covers, so each test sets it before creating its texture and the fixture puts it back to 1.
// Drawing tests visit the polygon between beginFrame() and endFrame() and count the draws of a
// null backend.
RefPtr<Texture2D> texture(int w, int h) {
    return Texture2D::createWithImage(Image(w, h, {255, 255, 255, 255}), "floor");
}

// Rounds down, so negatives wrap as a repeating texture does: v at y = 290 with period 256 is 1 -
// 1.133 = -0.133, which gives 0.867.
float frac(float v) { return v - std::floor(v); }

class TexturedPolygonTest : public ::testing::Test {
protected:
    void TearDown() override { setContentScaleFactor(1.0f); }
    AutoreleasePool pool_;
};

}  // namespace

TEST_F(TexturedPolygonTest, SquareGetsTwoTrianglesAndFewerThanThreePointsNone) {
    setContentScaleFactor(1.0f);
    RefPtr<TexturedPolygon> square =
        TexturedPolygon::create(texture(256, 256), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    ASSERT_TRUE(square);
    EXPECT_EQ(square->getTriangles().size(), 6u);
    EXPECT_EQ(square->getTriangleCount(), 2u);
    RefPtr<TexturedPolygon> line = TexturedPolygon::create(texture(256, 256), {{0, 0}, {100, 0}});
    // Two points still make a valid object, just one without triangles; a missing texture gives
    // null instead.
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getTriangleCount(), 0u);
    NullRenderBackend backend;
    Renderer renderer(&backend);
    renderer.beginFrame();
    line->visit(renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    EXPECT_EQ(backend.getDrawCount(), 0u) << "draws nothing";
    EXPECT_EQ(TexturedPolygon::create(nullptr, {{0, 0}, {1, 0}, {0, 1}}), nullptr);
}

TEST_F(TexturedPolygonTest, TextureRepeatsFromTheWorldOriginWhateverThePosition) {
    struct Case {
        float scale;
        float period;  // points per repetition of a 256-pixel texture
    };
    // 256 pixels cover 256 / scale points, so doubling the scale halves the repetition to 128.
    for (Case c : {Case{1.0f, 256.0f}, Case{2.0f, 128.0f}}) {
        setContentScaleFactor(c.scale);
        std::vector<Vec2> outline = {{300, 290}, {700, 310}, {650, 600}, {310, 580}};
        RefPtr<TexturedPolygon> poly = TexturedPolygon::create(texture(256, 256), outline);
        ASSERT_TRUE(poly);
        EXPECT_TRUE(poly->isRepeating());
        // Unwrapped coordinates follow the formula exactly.
        Vec2 uv = poly->textureCoordinatesAt({300, 290});
        // These may leave 0..1: at scale 1, u is 300 / 256, about 1.17, and v is 1 - 290 / 256,
        // about -0.13. v falls as y rises.
        EXPECT_FLOAT_EQ(uv.x, 300 * c.scale / 256);
        EXPECT_FLOAT_EQ(uv.y, 1 - 290 * c.scale / 256);
        // Every drawn vertex lies in 0..1 and shows the texel the repeating texture would show there.
        ASSERT_FALSE(poly->getVertices().empty());
        for (const TexturedVertex& v : poly->getVertices()) {
            EXPECT_GE(v.texCoords.x, 0.0f);
            EXPECT_LE(v.texCoords.x, 1.0f);
            EXPECT_GE(v.texCoords.y, 0.0f);
            EXPECT_LE(v.texCoords.y, 1.0f);
            float expectU = frac(v.position.x / c.period), expectV = frac(1 - v.position.y / c.period);
            // On a cut line either side of the repetition (0 or 1) is the same texel; coordinates
            // stay within half a texel of the picture's edges.
            auto same = [](float a, float b) {
                const float halfTexel = 0.5f / 256 + 1e-4f;
                // The second test accepts values almost 1 apart, such as 1 against an expected 0
                // at x = 512 with period 256.
                return std::fabs(a - b) < halfTexel || std::fabs(std::fabs(a - b) - 1) < halfTexel;
            };
            EXPECT_TRUE(same(v.texCoords.x, expectU)) << v.position.x << " -> " << v.texCoords.x;
            EXPECT_TRUE(same(v.texCoords.y, expectV)) << v.position.y << " -> " << v.texCoords.y;
        }
    }
}

TEST_F(TexturedPolygonTest, BothWindingsCoverTheSameArea) {
    setContentScaleFactor(2.0f);
    std::vector<Vec2> ccw = {{0, 0}, {300, 0}, {300, 200}, {150, 120}, {0, 200}};
    std::vector<Vec2> cw(ccw.rbegin(), ccw.rend());
    // Absolute areas keep winding out of the sum, so this measures coverage alone; overlapping
    // pieces would make it too large.
    auto area = [](const std::vector<TexturedVertex>& v) {
        double sum = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
            sum += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }
        return sum;
    };
    RefPtr<TexturedPolygon> a = TexturedPolygon::create(texture(64, 64), ccw);
    RefPtr<TexturedPolygon> b = TexturedPolygon::create(texture(64, 64), cw);
    // The 300 x 200 box less the notch, a triangle 300 wide and 80 deep: 60000 - 12000 = 48000. A
    // 64-pixel texture at scale 2 repeats every 32 points, so many small pieces are summed, hence
    // the margin.
    EXPECT_NEAR(area(a->getVertices()), 300.0 * 200 - 0.5 * 300 * 80, 0.5);
    EXPECT_NEAR(area(a->getVertices()), area(b->getVertices()), 0.5);
}

TEST_F(TexturedPolygonTest, NonPowerOfTwoTextureIsNotCutAndClamps) {
    setContentScaleFactor(1.0f);
    RefPtr<TexturedPolygon> poly = TexturedPolygon::create(texture(100, 60), {{0, 0}, {500, 0}, {500, 500}, {0, 500}});
    EXPECT_FALSE(poly->isRepeating());
    // The floor is five textures wide, yet it keeps its two triangles: without repetition there is
    // nothing to cut at.
    EXPECT_EQ(poly->getVertices().size(), 6u);
}

TEST_F(TexturedPolygonTest, RebaseShiftsToTheBoundingBox) {
    setContentScaleFactor(1.0f);
    // The final true moves the outline's lower left corner (10, 20) to the origin, so (60, 50)
    // becomes (50, 30).
    RefPtr<TexturedPolygon> poly =
        TexturedPolygon::create(texture(64, 64), {{10, 20}, {60, 20}, {60, 50}, {10, 50}}, true);
    EXPECT_EQ(poly->getContentSize(), Size(50, 30));
    for (const Vec2& p : poly->getTriangles()) {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_GE(p.y, 0.0f);
    }
}

TEST_F(TexturedPolygonTest, OnePreparedTriangleListPerFrame) {
    setContentScaleFactor(1.0f);
    RefPtr<TexturedPolygon> poly = TexturedPolygon::create(texture(128, 128), {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    NullRenderBackend backend;
    Renderer renderer(&backend);
    // Three frames show that the counts start afresh each time and that the many cut pieces go out
    // as a single command.
    for (int i = 0; i < 3; ++i) {
        renderer.beginFrame();
        poly->visit(renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
        EXPECT_EQ(renderer.getLastFrameStats().commands, 1u);
        EXPECT_EQ(backend.getDrawCount(), 1u);
    }
    // 1000 / 128 -> 8 x 8 repetitions, at least two triangles each.
    EXPECT_GE(backend.getVertexCount(), 64u * 6u);
}
