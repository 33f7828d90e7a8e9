// RotateBy: turns the node by an angle over a duration, through its rotation-skew setters.
#pragma once

#include "engine/actions/action.h"

namespace engine {

// Every step sets rotation skew X and then rotation skew Y through the node's virtual setters, so
// a node that overrides them (to turn a physics body, say) sees each step.
class RotateBy : public ActionInterval {
public:
    // Turns by `degrees` clockwise over `duration` seconds.
    static RotateBy* create(float duration, float degrees);
    // Turns the two rotation skews by different angles.
    static RotateBy* create(float duration, float degreesX, float degreesY);
    bool initWithDuration(float duration, float degreesX, float degreesY);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

private:
    float deltaX_ = 0, deltaY_ = 0, startX_ = 0, startY_ = 0;
};

}  // namespace engine
