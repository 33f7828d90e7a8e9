// Vectors, rectangles, colours and affine transforms.
#include "engine/math/affine_transform.h"
#include "engine/math/color.h"
#include "engine/math/math_util.h"
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

// Checks the value types with numbers small enough to work out by hand. Exact equality is used
// where the arithmetic is exact in float, and a tolerance where roots, sines or repeated products
// round. The transform tests build on each other's rules: the order of concat, then inversion,
// then the bounds of a turned rectangle.
TEST(Vec2, ArithmeticAndMeasures) {
    Vec2 a{3, 4};
    EXPECT_FLOAT_EQ(a.length(), 5.0f);
    EXPECT_EQ(a + Vec2(1, 1), Vec2(4, 5));
    EXPECT_EQ(a * 2.0f, Vec2(6, 8));
    EXPECT_FLOAT_EQ(a.dot({1, 0}), 3.0f);
    // The sign carries the turning direction: 1*1 - 0*0 is positive for a counter-clockwise turn
    // from x to y.
    EXPECT_FLOAT_EQ(Vec2(1, 0).cross({0, 1}), 1.0f);
    EXPECT_TRUE(a.getNormalized().fuzzyEquals({0.6f, 0.8f}, 1e-6f));
    // A zero vector has no direction, so normalising returns it unchanged instead of dividing by
    // zero.
    EXPECT_EQ(Vec2::ZERO.getNormalized(), Vec2::ZERO);
    EXPECT_TRUE(Vec2(1, 0).rotateByAngle(engine::kPi / 2).fuzzyEquals({0, 1}, 1e-6f));
    EXPECT_EQ(Vec2(0, 0).lerp({10, -10}, 0.25f), Vec2(2.5f, -2.5f));
}

TEST(Rect, EdgesContainAndIntersect) {
    Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.getMaxX(), 40.0f);
    EXPECT_EQ(r.getMidY(), 40.0f);
    struct Case { Vec2 p; bool inside; };
    // Edges count as inside. The rectangle spans x 10 to 40 and y 20 to 60, so both extreme
    // corners belong to it.
    for (const Case& c : {Case{{10, 20}, true}, Case{{40, 60}, true}, Case{{25, 40}, true},
                          Case{{9.9f, 30}, false}, Case{{25, 60.1f}, false}}) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(r.intersectsRect({40, 60, 5, 5}));   // touching corner
    EXPECT_FALSE(r.intersectsRect({41, 20, 5, 5}));
    EXPECT_EQ(r.unionWithRect({0, 0, 5, 5}), Rect(0, 0, 40, 60));
}

TEST(Color, ConversionsRoundTrip) {
    engine::Color4B c{255, 128, 0, 64};
    engine::Color4F f{c};
    EXPECT_FLOAT_EQ(f.g, 128.0f / 255.0f);
    EXPECT_EQ(engine::Color4B(f), c);
    // Channels are clamped to 0..1 first, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(engine::Color4B(engine::Color4F(2.0f, -1.0f, 0.5f, 1.0f)), engine::Color4B(255, 0, 128, 255));
    EXPECT_EQ(engine::Color4B(engine::Color3B::RED, 10), engine::Color4B(255, 0, 0, 10));
}

TEST(AffineTransform, ConcatAppliesInnerFirst) {
    AffineTransform scale = AffineTransform::IDENTITY.scale(2, 3);
    AffineTransform move{1, 0, 0, 1, 10, 20};
    // Scale, then move.
    AffineTransform t = scale.concat(move);
    // (1, 1) scales to (2, 3) and then moves to (12, 23). The opposite order gives (11 * 2, 21 *
    // 3) = (22, 63).
    EXPECT_EQ(t.apply({1, 1}), Vec2(12, 23));
    // Move, then scale.
    EXPECT_EQ(move.concat(scale).apply({1, 1}), Vec2(22, 63));
    EXPECT_EQ(AffineTransform::IDENTITY.translate(5, 6).apply({1, 1}), Vec2(6, 7));
}

TEST(AffineTransform, InvertUndoesAndSingularGivesIdentity) {
    AffineTransform t = AffineTransform::IDENTITY.translate(7, -3).rotate(0.7f).scale(2, 0.5f);
    Vec2 p{13, -4};
    EXPECT_TRUE(t.invert().apply(t.apply(p)).fuzzyEquals(p, 1e-4f));
    EXPECT_TRUE(t.concat(t.invert()).fuzzyEquals(AffineTransform::IDENTITY, 1e-5f));
    // The determinant is 0, so no inverse exists, and the translation of (1, 1) is dropped too.
    EXPECT_EQ(AffineTransform(0, 0, 0, 0, 1, 1).invert(), AffineTransform::IDENTITY);
}

TEST(AffineTransform, RectBoundsOfRotation) {
    // A quarter turn counter-clockwise about the origin maps (0..2, 0..1) onto (-1..0, 0..2).
    Rect box = AffineTransform::IDENTITY.rotate(engine::kPi / 2).applyToRect({0, 0, 2, 1});
    // A float quarter turn has a cosine slightly off zero, hence the tolerance.
    EXPECT_NEAR(box.getMinX(), -1.0f, 1e-5f);
    EXPECT_NEAR(box.getMaxX(), 0.0f, 1e-5f);
    EXPECT_NEAR(box.getMinY(), 0.0f, 1e-5f);
    EXPECT_NEAR(box.getMaxY(), 2.0f, 1e-5f);
}

}  // namespace
