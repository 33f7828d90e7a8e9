// Nine-slice sprites keep their corners and stretch the middle; progress bars show the part of the
// sprite their percentage, midpoint and change rate ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/autorelease_pool.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/scale9_sprite.h"
#include "engine/render/display_scale.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"

using namespace engine;

namespace {

// Draws a sprite or progress bar node once into a backend that records vertices instead of showing
// them, then checks positions, texture coordinates or covered area. The draw helper flattens the
// recorded draws of a frame into one vertex list, which the cases read either as sorted distinct
// coordinates, as cells of six vertices or as triangles of three. Each call has its own backend
// and renderer, so nothing carries over from one drawing to the next. The fixture sets a content
// scale of 1, so a point equals a pixel, and supplies a 20 x 18 white texture.
struct Drawn {
    std::vector<TexturedVertex> vertices;
};

Drawn drawOnce(Node* node) {
    NullRenderBackend backend;
    // Switched on before the frame starts, since the recorded vertices are the result.
    backend.setRecordVertices(true);
    Renderer renderer(&backend);
    renderer.beginFrame();
    node->visit(renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    Drawn d;
    // The vertices are copied out because the backend is a local and its draws die with it on
    // return.
    for (const auto& draw : backend.getDraws()) d.vertices.insert(d.vertices.end(), draw.vertices.begin(), draw.vertices.end());
    return d;
}

// Distinct x (or y) coordinates of the drawn vertices, sorted.
std::vector<float> distinct(const Drawn& d, bool xAxis) {
    std::vector<float> values;
    for (const auto& v : d.vertices) values.push_back(xAxis ? v.position.x : v.position.y);
    std::sort(values.begin(), values.end());
    // std::unique compares neighbours only, hence the sort first. The tolerance merges an edge
    // shared by two cells when rounding differs: 5 and 5.00005 count as one coordinate.
    values.erase(std::unique(values.begin(), values.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
                 values.end());
    return values;
}

class NodesGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { setContentScaleFactor(1.0f); }
    // Declared before texture_ so that the pool already exists when the texture is created, and
    // outlives the reference held here.
    AutoreleasePool pool_;
    RefPtr<Texture2D> texture_ = Texture2D::createWithImage(Image(20, 18, {255, 255, 255, 255}), "stripe");
};

}  // namespace

TEST_F(NodesGeometryTest, NineSliceStretchesOnlyTheMiddle) {
    // The border stripe: a 5-point left cap, an 8-point stretching middle, the rest a right cap.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture_);
    // The inset leaves caps of 5 on the left and 20 - 5 - 8 = 7 on the right. It spans the full
    // height of 18, so only one row of cells remains.
    RefPtr<Scale9Sprite> s = Scale9Sprite::createWithSpriteFrame(frame, Rect(5, 0, 8, 18));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(20, 18));
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setContentSize(Size(109, 18));
    Drawn d = drawOnce(s);
    // The middle takes 109 - 5 - 7 = 97 points, from 5 to 102; the caps keep their widths.
    EXPECT_EQ(distinct(d, true), (std::vector<float>{0, 5, 102, 109}));
    EXPECT_EQ(distinct(d, false), (std::vector<float>{0, 18}));
    // Two triangles of three vertices for each cell. This must stop the test on a mismatch,
    // because the cell lambda below indexes without checking.
    ASSERT_EQ(d.vertices.size(), 3u * 6u) << "three cells (no top or bottom row)";
    // The caps map exactly onto the frame's caps; the stretched middle stays within its column
    // (half a texel in from each side).
    auto cell = [&](int i) { return std::vector<TexturedVertex>(d.vertices.begin() + i * 6, d.vertices.begin() + i * 6 + 6); };
    for (const auto& v : cell(0)) EXPECT_FLOAT_EQ(v.texCoords.x, v.position.x / 20);
    // The right cap has moved by 109 - 20 = 89 points, so taking that off gives its place in the
    // frame: x = 102 gives 13 / 20 and x = 109 gives 1.
    for (const auto& v : cell(2)) EXPECT_FLOAT_EQ(v.texCoords.x, (v.position.x - 89) / 20);
    for (const auto& v : cell(1)) {
        // The middle has vertices only at x = 5 and x = 102, so 50 merely tells the two sides
        // apart. Half a texel in from the frame's 5 and 13 gives 5.5 and 12.5.
        float expected = v.position.x < 50 ? 5.5f / 20 : 12.5f / 20;
        EXPECT_FLOAT_EQ(v.texCoords.x, expected);
    }
}

TEST_F(NodesGeometryTest, NineSliceSmallerThanItsCapsShrinksThem) {
    RefPtr<Scale9Sprite> s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture_), Rect(4, 4, 2, 10));
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setContentSize(Size(9, 18));  // caps are 4 + 14 = 18 wide; the target is half that
    auto xs = distinct(drawOnce(s), true);
    EXPECT_FLOAT_EQ(xs.front(), 0);
    EXPECT_FLOAT_EQ(xs.back(), 9);
    // Both caps shrink by 9 / 18: the left from 4 to 2, the right from 14 to 7, which leaves no
    // width for the middle.
    EXPECT_FLOAT_EQ(xs[1], 2);
    // A size of zero is legal and yields no vertices at all.
    s->setContentSize(Size(0, 0));
    EXPECT_TRUE(drawOnce(s).vertices.empty());
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
}

TEST_F(NodesGeometryTest, ProgressBarBounds) {
    // The expected min and max are fractions of the sprite, from 0 to 1 on both axes, not points.
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        float percentage;
        Vec2 min, max;
    };
    // An axis with rate 0 stays full whatever the percentage, so the empty bar has zero width but
    // a height of 1. An axis with rate 1 grows out of the midpoint: 25 % from the right starts at
    // 1 - 0.25 = 0.75, and 50 % from the centre reaches 0.25 to either side.
    const Case cases[] = {
        {"from the left, half", {0, 0}, {1, 0}, 50, {0, 0}, {0.5f, 1}},
        {"from the left, full", {0, 0}, {1, 0}, 100, {0, 0}, {1, 1}},
        {"from the left, empty", {0, 0}, {1, 0}, 0, {0, 0}, {0, 1}},
        {"from the right, quarter", {1, 0}, {1, 0}, 25, {0.75f, 0}, {1, 1}},
        {"from the centre, both axes", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f}, {0.75f, 0.75f}},
        {"from the bottom", {0, 0}, {0, 1}, 40, {0, 0}, {1, 0.4f}},
    };
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture_);
    RefPtr<ProgressTimer> bar = ProgressTimer::create(sprite);
    ASSERT_TRUE(bar);
    bar->setType(ProgressTimer::Type::BAR);
    for (const Case& c : cases) {
        // One bar serves all the cases, so midpoint, rate and percentage are set anew each round.
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percentage);
        Vec2 min, max;
        bar->getBarBounds(min, max);
        EXPECT_TRUE(min.fuzzyEquals(c.min, 1e-5f)) << c.name << " min " << min.x << "," << min.y;
        EXPECT_TRUE(max.fuzzyEquals(c.max, 1e-5f)) << c.name << " max " << max.x << "," << max.y;
    }
    // Values outside 0 to 100 are clamped, not refused.
    bar->setPercentage(150);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0);
    // Depends on the clamped 0 just above and on the last case's vertical rate, which together
    // leave a bar of no height.
    EXPECT_TRUE(drawOnce(bar).vertices.empty()) << "0 % draws nothing";
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(NodesGeometryTest, ProgressBarDrawsThePartOfTheSprite) {
    texture_->setAliasTexParameters();  // unfiltered: the sprite's coordinates reach its frame's edges
    RefPtr<ProgressTimer> bar = ProgressTimer::create(Sprite::createWithTexture(texture_));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(25);
    bar->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    Drawn d = drawOnce(bar);
    // 25 % of the 20-point width ends at x = 5, and the texture is cut at the same share, 5 / 20 =
    // 0.25, not squeezed into the bar.
    EXPECT_EQ(distinct(d, true), (std::vector<float>{0, 5}));
    float maxU = 0;
    for (const auto& v : d.vertices) maxU = std::max(maxU, v.texCoords.x);
    EXPECT_FLOAT_EQ(maxU, 0.25f);
}

TEST_F(NodesGeometryTest, RadialSweepCoversItsShareOfTheArea) {
    // No type is set here: the sweep is what a new timer does until setType chooses the bar.
    RefPtr<ProgressTimer> radial = ProgressTimer::create(Sprite::createWithTexture(
        Texture2D::createWithImage(Image(10, 10, {255, 255, 255, 255}), "square")));
    radial->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // Swept from the top clockwise about the centre of a 10 x 10 square: every 45 degrees sweeps
    // 12.5 square points; at 216 degrees the last 36 cut a triangle of 5 x 5 tan 36 / 2 from the bottom.
    const double tan36 = std::tan(36.0 * 3.14159265358979 / 180.0);
    // Area is not simply the percentage: 60 % is 216 degrees, which covers 50 + 12.5 x 0.7265 =
    // 59.08 square points, not 60.
    const std::pair<float, double> cases[] = {{12.5f, 12.5}, {25.0f, 25.0}, {60.0f, 50.0 + 12.5 * tan36}, {100.0f, 100.0}};
    for (auto [pct, expected] : cases) {
        radial->setPercentage(pct);
        Drawn d = drawOnce(radial);
        double area = 0;
        for (size_t i = 0; i + 2 < d.vertices.size(); i += 3) {
            Vec2 a = d.vertices[i].position, b = d.vertices[i + 1].position, c = d.vertices[i + 2].position;
            // Half the cross product of two edges is a triangle's area; fabs makes the winding
            // irrelevant. The sum equals the covered area only while the triangles do not overlap.
            area += 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        }
        EXPECT_NEAR(area, expected, 0.05) << pct;
    }
}
