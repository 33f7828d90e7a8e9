// One checkpoint line of the course: its ends, its number in course order and the share of the
// goal's score that a play ending after it earns. Filled from the stage map, owned by the world.
#pragma once

#include "engine/math/vec2.h"

namespace pelmora {

class CheckPoint {
public:
    virtual ~CheckPoint() = default;

    virtual float getScorePercent() const { return scorePercent_; }
    virtual void setScorePercent(float percent) { scorePercent_ = percent; }
    virtual int getIdx() const { return idx_; }
    virtual void setIdx(int idx) { idx_ = idx; }
    virtual const engine::Vec2& getPointA() const { return pointA_; }
    virtual void setPointA(const engine::Vec2& point) { pointA_ = point; }
    virtual const engine::Vec2& getPointB() const { return pointB_; }
    virtual void setPointB(const engine::Vec2& point) { pointB_ = point; }

private:
    float scorePercent_ = 0.0f;
    int idx_ = 0;  // from 1
    engine::Vec2 pointA_;
    engine::Vec2 pointB_;
};

}  // namespace pelmora
