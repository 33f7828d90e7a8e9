// MoveTo: moves the node to a position over a duration.
#pragma once

#include "engine/actions/move_by.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    // Moves to `position` (in the parent's space) over `duration` seconds.
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    // Lands exactly on the end position at t = 1 (eased times beyond 1 overshoot it).
    void update(float t) override;

protected:
    MoveTo() = default;

private:
    Vec2 end_;
};

}  // namespace engine
