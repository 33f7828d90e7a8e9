// Smoothing a travelled path into runs and turns.
#include "tools/stage_difficulty/route_shape.h"

#include <cmath>

#include "tools/track_search/segment_distance.h"

namespace stage_difficulty {

namespace {

// Ramer-Douglas-Peucker, without recursion: the corners kept are more than `tolerance` off the line.
std::vector<engine::Vec2> simplify(const std::vector<engine::Vec2>& path, float tolerance) {
    // Fewer than three points have nothing to drop, and an empty path must not reach front() or
    // size() - 1.
    if (path.size() < 3) return path;
    std::vector<bool> keep(path.size(), false);
    keep.front() = keep.back() = true;
    // Index ranges still to be tested. Their order does not matter, since corners are only marked
    // in keep and are gathered in path order at the end.
    std::vector<std::pair<size_t, size_t>> stack{{0, path.size() - 1}};
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        // A range without inner points leaves worst at 0 and is not split again, which ends the
        // loop. A tolerance of zero or more ensures that at lies strictly inside any range that is
        // split.
        float worst = 0.0f;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const float d = track_search::segmentDistance(path[i], path[first], path[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            stack.push_back({first, at});
            stack.push_back({at, last});
        }
    }
    std::vector<engine::Vec2> kept;
    for (size_t i = 0; i < path.size(); ++i) {
        if (keep[i]) kept.push_back(path[i]);
    }
    return kept;
}

Heading headingOf(const engine::Vec2& d) {
    // An exact diagonal counts as vertical, and a step of no length as Down.
    if (std::fabs(d.x) > std::fabs(d.y)) return d.x > 0.0f ? Heading::Right : Heading::Left;
    return d.y > 0.0f ? Heading::Up : Heading::Down;
}

// The part of d along the heading, not negative when the heading came from headingOf(d): (30, -4)
// heads Right and gives 30.
float alongHeading(const engine::Vec2& d, Heading heading) {
    switch (heading) {
        case Heading::Up:
            return d.y;
        case Heading::Right:
            return d.x;
        case Heading::Down:
            return -d.y;
        case Heading::Left:
            return -d.x;
    }
    return 0.0f;
}

// Joins neighbours of one heading into one run.
std::vector<RouteRun> merged(const std::vector<RouteRun>& runs) {
    std::vector<RouteRun> out;
    for (const RouteRun& run : runs) {
        if (!out.empty() && out.back().heading == run.heading) {
            out.back().length += run.length;
        } else {
            out.push_back(run);
        }
    }
    return out;
}

}  // namespace

// A heading without a run holds 0 in longest, so wanted must be above 0 to leave it out.
int RouteShape::headingsWithRunOf(float wanted) const {
    int count = 0;
    for (float run : longest) count += run >= wanted ? 1 : 0;
    return count;
}

RouteShape describeRoute(const std::vector<engine::Vec2>& path, float tolerance, float shortest) {
    RouteShape shape;
    const std::vector<engine::Vec2> corners = simplify(path, tolerance);
    std::vector<RouteRun> runs;
    for (size_t i = 1; i < corners.size(); ++i) {
        const engine::Vec2 d = corners[i] - corners[i - 1];
        // The route's length counts the slanted distance, while a run counts only its part along
        // the heading, so the runs may add up to less.
        shape.length += std::sqrt(d.x * d.x + d.y * d.y);
        const Heading heading = headingOf(d);
        runs.push_back({heading, alongHeading(d, heading)});
    }
    // Joining before the filter lets pieces pass together: two Right runs of 25 make 50 and
    // survive a limit of 40.
    runs = merged(runs);
    // A short run between two others is a wobble of the route, not a turn of it.
    std::vector<RouteRun> kept;
    for (const RouteRun& run : runs) {
        if (run.length >= shortest) kept.push_back(run);
    }
    // Dropping a run can bring two of one heading together: Right 100, Up 15, Right 80 must become
    // Right 180, or turns() would count a turn between them.
    shape.runs = merged(kept);
    for (const RouteRun& run : shape.runs) {
        float& longest = shape.longest[static_cast<size_t>(run.heading)];
        longest = std::fmax(longest, run.length);
    }
    return shape;
}

}  // namespace stage_difficulty
