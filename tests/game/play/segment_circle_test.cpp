// The line test behind checkpoints, the goal and spin pads: a segment of some width against a
// circle, in single precision, at and just past its boundaries.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "game/play/game_world.h"

namespace pelmora {
namespace {

using engine::Vec2;

struct SegmentCase {
    const char* what;
    Vec2 a;
    Vec2 b;
    float width;
    Vec2 q;
    float radius;
    bool hit;
};

void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.what; }

class SegmentCircleTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentCircleTest, DecidesExactlyAtTheBoundary) {
    const SegmentCase& c = GetParam();
    EXPECT_EQ(GameWorld::checkCollisionSegmentWithCircle(c.a, c.b, c.width, c.q, c.radius), c.hit) << c.what;
}

// For a line (w 32, r 8) a centre within sqrt(32^2 / 2 + 8^2) = 24 points at right angles counts
// between the ends, and within 8 points of the ends moved a quarter width towards it beyond them.
INSTANTIATE_TEST_SUITE_P(
    Lines, SegmentCircleTest,
    ::testing::Values(
        SegmentCase{"24 above the middle", {0, 0}, {100, 0}, 32, {50, 24}, 8, true},
        SegmentCase{"25 above the middle", {0, 0}, {100, 0}, 32, {50, 25}, 8, false},
        SegmentCase{"24 below the middle", {0, 0}, {100, 0}, 32, {50, -24}, 8, true},
        SegmentCase{"on the line", {0, 0}, {100, 0}, 32, {30, 0}, 8, true},
        SegmentCase{"over end A at the limit", {0, 0}, {100, 0}, 32, {0, 24}, 8, true},
        SegmentCase{"over end B just past the limit", {0, 0}, {100, 0}, 32, {100, 24.01f}, 8, false},
        SegmentCase{"5 before A, within 8 of A'", {0, 0}, {100, 0}, 32, {-5, 8}, 8, true},
        SegmentCase{"9 before A, beyond 8 of A'", {0, 0}, {100, 0}, 32, {-9, 8}, 8, false},
        SegmentCase{"8 before A on A' level", {0, 0}, {100, 0}, 32, {-8, 8}, 8, true},
        SegmentCase{"past B below the line", {0, 0}, {100, 0}, 32, {105, -8}, 8, true},
        SegmentCase{"far past B", {0, 0}, {100, 0}, 32, {120, 0}, 8, false},
        SegmentCase{"vertical line, beside it", {10, 0}, {10, 200}, 32, {-14, 100}, 8, true},
        SegmentCase{"vertical line, too far", {10, 0}, {10, 200}, 32, {-14.5f, 100}, 8, false},
        SegmentCase{"slanted line, across it", {0, 0}, {100, 100}, 32, {60, 40}, 8, true},
        // A line of no length has no side to move its ends to: it is just its point.
        SegmentCase{"zero-length line, 8 from its point", {5, 5}, {5, 5}, 32, {13, 5}, 8, true},
        SegmentCase{"zero-length line, 9 from its point", {5, 5}, {5, 5}, 32, {14, 5}, 8, false}));

// Spin pads use the stick's thickness as the width and the pad's radius.
INSTANTIATE_TEST_SUITE_P(
    SpinPads, SegmentCircleTest,
    ::testing::Values(SegmentCase{"pad beside the stick's body", {150, 200}, {250, 200}, 10, {240, 215}, 20, true},
                      SegmentCase{"pad above the stick's reach", {150, 200}, {250, 200}, 10, {240, 222}, 20, false},
                      SegmentCase{"pad beyond the stick's end", {150, 200}, {250, 200}, 10, {268, 205}, 20, true},
                      SegmentCase{"pad far beyond the end", {150, 200}, {250, 200}, 10, {274, 205}, 20, false}));

}  // namespace
}  // namespace pelmora
