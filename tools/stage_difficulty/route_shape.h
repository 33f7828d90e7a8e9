// The shape of a route a stick travelled: its straight runs in the four screen directions and the
// turns between them, read from the stick's place frame by frame.
#pragma once

#include <array>
#include <vector>

#include "engine/math/vec2.h"

namespace stage_difficulty {

enum class Heading { Up = 0, Right = 1, Down = 2, Left = 3 };

struct RouteRun {
    Heading heading = Heading::Up;
    float length = 0.0f;  // how far the run goes along its heading, in points
};

struct RouteShape {
    std::vector<RouteRun> runs;      // in travel order; a turn between each two
    std::array<float, 4> longest{};  // the longest run of each heading (Up, Right, Down, Left)
    float length = 0.0f;             // of the smoothed route
    int turns() const { return runs.empty() ? 0 : static_cast<int>(runs.size()) - 1; }
    // Headings with a run of at least `length` points.
    int headingsWithRunOf(float length) const;
};

// Wobbles of up to `tolerance` points are smoothed away (a stick steered in short bursts zig-zags
// along a straight corridor); runs shorter than `shortest` points are no turn of the route.
RouteShape describeRoute(const std::vector<engine::Vec2>& path, float tolerance = 20.0f, float shortest = 40.0f);

}  // namespace stage_difficulty
