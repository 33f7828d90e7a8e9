// MoveBy: moves the node by an offset over a duration.
#pragma once

#include "engine/actions/action.h"
#include "engine/math/vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    // Moves by `delta` points over `duration` seconds.
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Vec2 delta_;
    Vec2 start_;
};

}  // namespace engine
