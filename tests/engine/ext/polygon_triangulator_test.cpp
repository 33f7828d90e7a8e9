// Ear clipping of floor outlines and their cutting into single texture repetitions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ext/polygon_triangulator.h"

using namespace engine;

namespace {

// Measures triangulated outlines by area and checks that cutting them into tiles loses none of it.
// The signed area of a triangle is positive when its corners run counter-clockwise (y up) and
// negative the other way, so it tests winding as well as size. Triangle lists are flat, with three
// points per triangle. What triangulate() returns feeds cutIntoTiles(), whose pieces carry their
// column and row.
double triangleArea(const Vec2& a, const Vec2& b, const Vec2& c) {
    return 0.5 * ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x));
}

// Sums signed areas, so a triangle wound the wrong way would cancel others; the table test
// therefore also checks triangles one by one. Writing i + 2 < size avoids the wrap that size - 2
// would have on an empty list.
double totalArea(const std::vector<Vec2>& tris) {
    double sum = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) sum += triangleArea(tris[i], tris[i + 1], tris[i + 2]);
    return sum;
}

// Takes a copy, so the caller's outline keeps its winding.
std::vector<Vec2> reversed(std::vector<Vec2> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(PolygonTriangulator, OutlinesGiveExpectedTriangles) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        size_t triangles;
        double area;
    };
    // An outline of n corners that does not cross itself splits into n - 2 triangles: 2 for the
    // square, 4 for the L. The collinear point still counts as a corner, hence 3, and none of them
    // may be flat. The L covers 20 * 10 + 10 * 10 = 300.
    const Case cases[] = {
        {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 2, 10000},
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 1, 50},
        {"L shape (concave)", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 4, 300},
        {"collinear point on an edge", {{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}}, 3, 10000},
        {"two points", {{0, 0}, {10, 10}}, 0, 0},
        {"one point", {{5, 5}}, 0, 0},
        {"no points", {}, 0, 0},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool clockwise : {false, true}) {
            // Both windings expect the same positive area, so the output is counter-clockwise
            // whatever the input.
            auto outline = clockwise ? reversed(c.outline) : c.outline;
            auto tris = PolygonTriangulator::triangulate(outline);
            EXPECT_EQ(tris.size(), c.triangles * 3) << c.name << (clockwise ? " clockwise" : "");
            EXPECT_NEAR(totalArea(tris), c.area, 1e-3) << c.name;
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                EXPECT_GT(triangleArea(tris[i], tris[i + 1], tris[i + 2]), 0) << c.name << " triangle " << i / 3;
        }
    }
}

TEST(PolygonTriangulator, EitherWindingFillsTheSameFloor) {
    // The corners (80, 40) and (30, 30) bend inwards, so they cannot be clipped as ears at the
    // start.
    std::vector<Vec2> outline = {{0, 0}, {60, -10}, {120, 30}, {80, 40}, {90, 90}, {20, 70}, {30, 30}};
    // signedArea() gives twice the area, with a sign set by the winding: here 12000 in size, thus
    // 6000.
    double area = std::fabs(PolygonTriangulator::signedArea(outline)) * 0.5;
    EXPECT_NEAR(totalArea(PolygonTriangulator::triangulate(outline)), area, 1e-2);
    EXPECT_NEAR(totalArea(PolygonTriangulator::triangulate(reversed(outline))), area, 1e-2);
}

TEST(PolygonTriangulator, SelfIntersectingOutlineFillsPartlyAndEnds) {
    // A bow tie: the search gives up instead of looping, keeping what it found.
    std::vector<Vec2> bowTie = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
    auto tris = PolygonTriangulator::triangulate(bowTie);
    // Four points allow at most two triangles, six entries in the list; how much of the crossing
    // outline gets filled is left open.
    EXPECT_LE(tris.size(), 6u);
    EXPECT_EQ(tris.size() % 3, 0u);
}

TEST(PolygonTriangulator, CutPiecesStayInsideOneRepetitionAndKeepTheArea) {
    std::vector<Vec2> outline = {{-30, -10}, {250, 5}, {270, 300}, {10, 260}};
    auto tris = PolygonTriangulator::triangulate(outline);
    const float tile = 128.0f;
    auto pieces = PolygonTriangulator::cutIntoTiles(tris, tile, tile);
    double area = 0;
    for (const auto& piece : pieces) {
        area += totalArea(piece.triangles);
        for (const Vec2& p : piece.triangles) {
            // Column -1 covers x from -128 to 0, so negative coordinates have to round down and
            // not towards zero. The margin absorbs rounding at the cuts.
            EXPECT_GE(p.x, piece.column * tile - 1e-3f);
            EXPECT_LE(p.x, (piece.column + 1) * tile + 1e-3f);
            EXPECT_GE(p.y, piece.row * tile - 1e-3f);
            EXPECT_LE(p.y, (piece.row + 1) * tile + 1e-3f);
        }
    }
    // A gap between pieces would lower the sum and an overlap would raise it.
    EXPECT_NEAR(area, totalArea(tris), 1e-1);
    // The outline spans columns -1..2 and rows -1..2.
    EXPECT_GE(pieces.size(), 9u);
}

TEST(PolygonTriangulator, SquareInsideOneTileStaysWhole) {
    auto tris = PolygonTriangulator::triangulate({{10, 10}, {50, 10}, {50, 50}, {10, 50}});
    auto pieces = PolygonTriangulator::cutIntoTiles(tris, 256, 256);
    // Both triangles lie in tile (0, 0) and share one piece instead of getting one each.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].triangles.size(), 6u);
    EXPECT_EQ(pieces[0].column, 0);
    EXPECT_EQ(pieces[0].row, 0);
}
