// The goal line of the course: its ends, the score for reaching it and the time bonuses, tested in
// the order they are stored. Filled from the stage map, owned by the world.
#pragma once

#include "engine/math/vec2.h"

#include <vector>

namespace pelmora {

// A score worked out in floating point (a goal score times a bonus, a checkpoint's percent of it),
// stopped at the int range rather than overflowing on a map's extreme values.
inline int clampedScore(double score) {
    if (!(score > -2147483648.0)) return score != score ? 0 : -2147483647 - 1;
    if (score >= 2147483647.0) return 2147483647;
    return static_cast<int>(score);
}

class GoalPoint {
public:
    // A play shorter than timeLimit seconds earns the multiplier (when every earlier entry's limit
    // is not yet reached either).
    struct Bonus {
        float timeLimit = 0.0f;
        float multiplier = 1.0f;
    };

    virtual ~GoalPoint() = default;

    virtual const engine::Vec2& getPointA() const { return pointA_; }
    virtual void setPointA(const engine::Vec2& point) { pointA_ = point; }
    virtual const engine::Vec2& getPointB() const { return pointB_; }
    virtual void setPointB(const engine::Vec2& point) { pointB_ = point; }
    virtual int getScore() const { return score_; }
    virtual void setScore(int score) { score_ = score; }
    virtual const std::vector<Bonus>& getBonus() const { return bonus_; }
    virtual void setBonus(const std::vector<Bonus>& bonus) { bonus_ = bonus; }

private:
    engine::Vec2 pointA_;
    engine::Vec2 pointB_;
    int score_ = 0;
    std::vector<Bonus> bonus_;
};

}  // namespace pelmora
