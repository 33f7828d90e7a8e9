// A picture of the course for the search: how far each point is from the nearest border or
// standing obstacle, and how long the way from it to the goal line is, preferring the middle of
// the passages where the spinning stick has room.
#pragma once

#include <vector>

#include "engine/math/vec2.h"

namespace track_search {

struct Circle {
    engine::Vec2 centre;
    float radius = 0.0f;
};

class CourseField {
public:
    static constexpr float kCell = 4.0f;

    // `outline` closed (first point repeated last); `goalA`-`goalB` the goal line; `room` the
    // clearance below which a way costs more (half the stick's length).
    void build(float width, float height, const std::vector<engine::Vec2>& outline, const std::vector<Circle>& obstacles,
               const engine::Vec2& goalA, const engine::Vec2& goalB, float room);

    // Distance to the nearest border or obstacle (0 outside the course).
    float clearance(const engine::Vec2& p) const;
    // Cost of the way to the goal (kFar where none is known).
    float toGoal(const engine::Vec2& p) const;
    // The direction of the steepest descent of the way at `p` (zero when there is none).
    engine::Vec2 downhill(const engine::Vec2& p) const;

    static constexpr float kFar = 1.0e9f;

private:
    int index(const engine::Vec2& p) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> clearance_;
    std::vector<float> cost_;
};

}  // namespace track_search
