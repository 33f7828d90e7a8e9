// Reading a travelled path as runs and turns: straight climbs, corners, U-turns, wobbles smoothed
// away and jogs too short to be a turn.
#include "tools/stage_difficulty/route_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage_difficulty {
namespace {

// A path through the corners, one point every 2 points of travel (as a stick at full speed
// leaves it), with a sideways wobble of `wobble` points every 10 frames.
std::vector<engine::Vec2> walk(const std::vector<engine::Vec2>& corners, float wobble = 0.0f) {
    std::vector<engine::Vec2> path{corners.front()};
    int step = 0;
    for (size_t i = 1; i < corners.size(); ++i) {
        // Neighbouring corners must differ, or the divisions by length below divide by zero.
        const engine::Vec2 d = corners[i] - corners[i - 1];
        const float length = d.length();
        // A unit vector to the left of travel: going straight up it is (-1, 0).
        const engine::Vec2 across(-d.y / length, d.x / length);
        for (float t = 2.0f; t <= length; t += 2.0f) {
            // The step count runs on through the corners, so the side changes after every 10
            // points of the whole path, not of each leg.
            const float side = (step++ / 10) % 2 == 0 ? wobble : -wobble;
            path.push_back(corners[i - 1] + d * (t / length) + across * side);
        }
        // The corner itself is added without wobble. When the leg's length is a multiple of 2, the
        // loop has already reached its end, so the path gets a second point there.
        path.push_back(corners[i]);
    }
    return path;
}

std::string headings(const RouteShape& shape) {
    std::string text;
    // The letters rely on the numbering of Heading: up 0, right 1, down 2, left 3.
    for (const RouteRun& run : shape.runs) text += "URDL"[static_cast<int>(run.heading)];
    return text;
}

struct Case {
    const char* name;
    std::vector<engine::Vec2> corners;
    float wobble;
    const char* runs;
    // How many different headings have a run of at least 320: the U-turn's legs of 400, 200 and
    // 400 give 2, up and down.
    int headingsOf320;
};

TEST(RouteShape, RunsAndTurnsOfTypicalCourses) {
    const Case cases[] = {
        {"straight climb", {{160, 100}, {160, 900}}, 0.0f, "U", 1},
        {"climb with a wobble", {{160, 100}, {160, 900}}, 8.0f, "U", 1},
        {"corner", {{100, 100}, {100, 500}, {500, 500}}, 0.0f, "UR", 2},
        {"U-turn", {{100, 100}, {100, 500}, {300, 500}, {300, 100}}, 6.0f, "URD", 2},
        {"spiral", {{100, 100}, {600, 100}, {600, 600}, {200, 600}, {200, 200}}, 0.0f, "RULD", 4},
        {"short jog is no turn", {{160, 100}, {160, 400}, {190, 400}, {190, 800}}, 0.0f, "U", 1},
        {"zig-zag stairs", {{100, 100}, {100, 200}, {300, 200}, {300, 300}, {100, 300}}, 0.0f, "URUL", 0},
    };
    for (const Case& c : cases) {
        const RouteShape shape = describeRoute(walk(c.corners, c.wobble));
        EXPECT_EQ(headings(shape), c.runs) << c.name;
        // A turn lies between two runs, so "URUL" has four runs and three turns.
        EXPECT_EQ(shape.turns(), static_cast<int>(std::string(c.runs).size()) - 1) << c.name;
        EXPECT_EQ(shape.headingsWithRunOf(320.0f), c.headingsOf320) << c.name;
    }
}

TEST(RouteShape, RunLengthsAlongTheirHeadings) {
    // The legs are 400, 360 and 300 long, 1060 together. Up and right reach 320 but down does not,
    // which gives the 2 at the end.
    const RouteShape shape = describeRoute(walk({{100, 100}, {100, 500}, {460, 500}, {460, 200}}));
    ASSERT_EQ(headings(shape), "URD");
    EXPECT_NEAR(shape.longest[static_cast<size_t>(Heading::Up)], 400.0f, 1.0f);
    EXPECT_NEAR(shape.longest[static_cast<size_t>(Heading::Right)], 360.0f, 1.0f);
    EXPECT_NEAR(shape.longest[static_cast<size_t>(Heading::Down)], 300.0f, 1.0f);
    EXPECT_EQ(shape.longest[static_cast<size_t>(Heading::Left)], 0.0f);
    EXPECT_NEAR(shape.length, 1060.0f, 1.0f);
    EXPECT_EQ(shape.headingsWithRunOf(320.0f), 2);
}

// Without runs the number of turns must be 0, not -1. Three equal points count as no path, since
// they have no direction.
TEST(RouteShape, NoPathNoRuns) {
    EXPECT_EQ(describeRoute({}).turns(), 0);
    EXPECT_TRUE(describeRoute({{5, 5}}).runs.empty());
    EXPECT_TRUE(describeRoute({{5, 5}, {5, 5}, {5, 5}}).runs.empty());
}

}  // namespace
}  // namespace stage_difficulty
