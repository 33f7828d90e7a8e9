// The clearance and way-to-goal grids of a course.
#include "tools/track_search/course_field.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "tools/track_search/segment_distance.h"

namespace track_search {

namespace {

// Samples a course on a square grid and keeps two values for each grid point: the distance to the
// nearest border or obstacle, and the cost of the way to the goal. The build fills the distances
// first, because the Dijkstra pass after it reads them to shut out narrow points and to make tight
// ones dearer. The queries round a position to its nearest grid point and look the stored value
// up, so they answer from the last build and do not follow obstacles that move later.
bool inside(const engine::Vec2& p, const std::vector<engine::Vec2>& polygon) {
    bool in = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const engine::Vec2& a = polygon[i];
        const engine::Vec2& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

}  // namespace

void CourseField::build(float width, float height, const std::vector<engine::Vec2>& outline,
                        const std::vector<Circle>& obstacles, const engine::Vec2& goalA, const engine::Vec2& goalB,
                        float room) {
    // The extra column puts a grid point at or past the far edge: a width of 10 gives ceil(2.5) +
    // 1 = 4 columns, at x 0, 4, 8 and 12.
    columns_ = static_cast<int>(std::ceil(width / kCell)) + 1;
    rows_ = static_cast<int>(std::ceil(height / kCell)) + 1;
    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    clearance_.assign(cells, 0.0f);
    cost_.assign(cells, kFar);
    if (outline.size() < 3) return;

    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const engine::Vec2 p(static_cast<float>(c) * kCell, static_cast<float>(r) * kCell);
            // Points outside keep clearance 0, which is below kBlocked, so no way is ever led
            // through them.
            if (!inside(p, outline)) continue;
            float best = kFar;
            for (std::size_t i = 0; i + 1 < outline.size(); ++i) best = std::min(best, segmentDistance(p, outline[i], outline[i + 1]));
            for (const Circle& o : obstacles) {
                const float d = std::hypot(p.x - o.centre.x, p.y - o.centre.y) - o.radius;
                // Inside an obstacle the distance to its rim is negative; it is held at 0 so that
                // a clearance is never below that.
                best = std::min(best, std::max(0.0f, d));
            }
            clearance_[static_cast<std::size_t>(r) * columns_ + c] = best;
        }
    }

    // Dijkstra from the goal line over the cells where the stick's centre has room.
    constexpr float kBlocked = 9.0f;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const int i = r * columns_ + c;
            const engine::Vec2 p(static_cast<float>(c) * kCell, static_cast<float>(r) * kCell);
            // Points within 12 of the goal line, three cells, start at cost 0, so a line that runs
            // between grid points still finds some to start from.
            if (clearance_[i] >= kBlocked && segmentDistance(p, goalA, goalB) <= 12.0f) {
                cost_[i] = 0.0f;
                open.emplace(0.0f, i);
            }
        }
    }
    while (!open.empty()) {
        const auto [cost, i] = open.top();
        open.pop();
        // A point is queued again whenever its cost falls, instead of being changed in the queue;
        // this drops the older, dearer entries.
        if (cost > cost_[i]) continue;
        const int r = i / columns_;
        const int c = i % columns_;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                if (!dr && !dc) continue;
                const int nr = r + dr;
                const int nc = c + dc;
                if (nr < 0 || nc < 0 || nr >= rows_ || nc >= columns_) continue;
                const int n = nr * columns_ + nc;
                const float clear = clearance_[n];
                if (clear < kBlocked) continue;
                const float step = (dr && dc ? 1.41421f : 1.0f) * kCell;
                const float tight = std::max(0.0f, (room - clear) / room);
                // With room 30 and clearance 15, tight is 0.5 and the factor 1 + 6 * 0.25 = 2.5,
                // so a straight step of 4 costs 10. At clearance 30 or more it costs just 4.
                const float next = cost + step * (1.0f + 6.0f * tight * tight);
                if (next < cost_[n]) {
                    cost_[n] = next;
                    open.emplace(next, n);
                }
            }
        }
    }
}

// The -1 for a point off the grid is what clearance turns into 0 and toGoal into kFar.
int CourseField::index(const engine::Vec2& p) const {
    const int c = static_cast<int>(std::lround(p.x / kCell));
    const int r = static_cast<int>(std::lround(p.y / kCell));
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return -1;
    return r * columns_ + c;
}

float CourseField::clearance(const engine::Vec2& p) const {
    const int i = index(p);
    return i < 0 ? 0.0f : clearance_[static_cast<std::size_t>(i)];
}

float CourseField::toGoal(const engine::Vec2& p) const {
    const int i = index(p);
    return i < 0 ? kFar : cost_[static_cast<std::size_t>(i)];
}

engine::Vec2 CourseField::downhill(const engine::Vec2& p) const {
    const float here = toGoal(p);
    engine::Vec2 best;
    float lowest = here;
    // Probes 32 directions, 11.25 degrees apart, at three cells' distance, far enough to land on
    // other grid points than the one `p` rounds to. Only a cost strictly below the present one
    // counts, so at a lowest point, or where all costs are kFar, the zero vector stays.
    for (int k = 0; k < 32; ++k) {
        const float a = static_cast<float>(k) * 6.2831853f / 32.0f;
        const engine::Vec2 d(std::cos(a), std::sin(a));
        const float there = toGoal(engine::Vec2(p.x + d.x * 3.0f * kCell, p.y + d.y * 3.0f * kCell));
        if (there < lowest) {
            lowest = there;
            best = d;
        }
    }
    return best;
}

}  // namespace track_search
